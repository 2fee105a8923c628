/* Another LV2 plug-in installed beside ours, as on a musician's machine: the hosted tests must
   still find and load ours by its URI. It describes no plug-in it could run. */
#if defined(_WIN32)
    #define DECOY_EXPORT __declspec(dllexport)
#else
    #define DECOY_EXPORT __attribute__ ((visibility ("default")))
#endif

DECOY_EXPORT const void* lv2_descriptor (unsigned index);

const void* lv2_descriptor (unsigned index)
{
    (void) index;
    return 0;
}
