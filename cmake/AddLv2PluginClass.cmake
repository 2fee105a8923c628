# JUCE 7 writes every effect as a plain lv2:Plugin; this adds the plug-in's own class to the
# bundle's manifest after JUCE has generated it. Run with -D MANIFEST=... -D URI=... -D CLASS=...
file(READ "${MANIFEST}" manifest)

if(NOT manifest MATCHES "lv2:${CLASS}")
    file(APPEND "${MANIFEST}" "\n<${URI}>\n\ta lv2:${CLASS} .\n")
endif()
