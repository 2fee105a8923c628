#!/usr/bin/env bash
# Builds the benchmarks and prints what the processing costs, as ratios to the floor measured in the
# same run: JUCE's two oversamplers alone on 512-sample blocks (the machines are noisy, so only the
# ratios within one run compare). VANTREL_BENCH_REPETITIONS sets the repetitions (median shown, 5 by
# default); further arguments go to vantrel_bench.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vantrel_configure -DVANTREL_BUILD_BENCHMARKS=ON
vantrel_build --target vantrel_bench

results="$VANTREL_BUILD_DIR/bench/processing.csv"
"$VANTREL_BUILD_DIR/bench/vantrel_bench" \
    --benchmark_filter='^(juceOversamplers|ownOversamplers|stereo|mono|silence|session)' \
    --benchmark_repetitions="${VANTREL_BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=csv "$@" > /dev/null

awk -F, '
    /^name,/ { for (i = 1; i <= NF; ++i) { gsub (/"/, "", $i); column[$i] = i }; next }
    !column["name"] { next }
    {
        name = $column["name"]; gsub (/"/, "", name)
        if (name !~ /_median$/) next
        sub (/_median$/, "", name)
        order[++count] = name
        ns[name] = $column["ns_per_sample"]; pct[name] = $column["core_pct"]
    }
    END {
        floor = ns["juceOversamplers/512"]
        printf "%-44s %12s %9s %9s\n", "case (median)", "ns/sample", "% core", "ratio"
        for (i = 1; i <= count; ++i)
        {
            name = order[i]
            printf "%-44s %12.1f %9.3f %9.3f\n", name, ns[name], pct[name], ns[name] / floor
        }
    }' "$results"

# What one prepared instance holds on the heap (48 kHz, 512-sample blocks).
"$VANTREL_BUILD_DIR/bench/vantrel_bench" --benchmark_filter='^instanceMemory' 2>/dev/null \
    | awk '/^instanceMemory/ { for (i = 1; i <= NF; ++i) if ($i ~ /^bytes=/) { sub (/bytes=/, "", $i); print "heap per prepared instance: " $i "B" } }'
