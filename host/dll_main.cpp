// The Windows loader's notification of load and unload. The library has no
// work of its own to do then, and never makes loading fail. It is the
// module's entry point itself: the C runtime's start-up code is not linked in.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
