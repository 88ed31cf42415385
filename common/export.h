#pragma once
// Marks a symbol that a deliverable exports (libraries are built with hidden
// visibility, so everything else stays private to its own library).
#if defined(_WIN32)
#define MOX_EXPORT __declspec(dllexport)
#else
#define MOX_EXPORT __attribute__((visibility("default")))
#endif
