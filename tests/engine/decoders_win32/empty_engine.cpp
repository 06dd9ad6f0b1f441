// A module that only carries the engine library's file name: the decoders
// look for their libraries beside it.
extern "C" __declspec(dllexport) int empty_engine_marker()
{
    return 0;
}
