// The Cg runtime's procedures that the engine and the Direct3D 9 layer call,
// each passed on to the runtime, which is loaded the first time any of them
// is called. A runtime that cannot be loaded is said once on standard error;
// its procedures then do nothing and answer "none" (no context, no program,
// an unknown profile), so shaders fail and fall back as for a text that does
// not compile.
#include <Cg/cg.h>
#include <Cg/cgGL.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

// The binding, opened with the runtime it needs; null when it cannot be.
void* runtime() {
  // The function-local static is set up once, on the first call from any pass-on, and C++ makes
  // that set-up thread-safe. A null result is kept as well, so a runtime that fails to load is
  // tried and reported only once.
  static void* const handle = [] {
    // RTLD_NOW resolves all of the runtime's symbols here, so a runtime with unresolved symbols
    // fails at this point instead of inside a later call. RTLD_LOCAL keeps its symbols from
    // resolving libraries loaded after it.
    void* h = dlopen(MOX_CGGL_RUNTIME, RTLD_NOW | RTLD_LOCAL);
    // dlerror describes the failure of the dlopen just made. This is the only report, since the
    // pass-ons then quietly answer their "none" values.
    if (!h) std::fprintf(stderr, "The Cg runtime (%s) cannot be loaded: %s\n", MOX_CGGL_RUNTIME, dlerror());
    return h;
  }();
  return handle;
}

// F is a plain function type such as CGprofile(const char*), so the cast yields a callable
// pointer. dlsym on the runtime's handle searches the runtime and the libraries it depends on, so
// it finds the runtime's own procedure rather than the same-named pass-on defined below this
// template.
template <class F>
F* procedure(const char* name) {
  void* h = runtime();
  // Without a handle nothing is looked up, so the pointer is null when the runtime is missing; it
  // is also null when the runtime does not export the name.
  return h ? reinterpret_cast<F*>(dlsym(h, name)) : nullptr;
}

}  // namespace

// Each procedure: its result type, name, parameters, arguments and what it
// answers without a runtime.
#define MOX_CG_PROCEDURES(X)                                                                                      \
  X(CGcontext, cgCreateContext, (void), (), nullptr)                                                            \
  X(CGprogram, cgCreateProgram,                                                                                 \
    (CGcontext c, CGenum type, const char* program, CGprofile profile, const char* entry, const char** args),  \
    (c, type, program, profile, entry, args), nullptr)                                                          \
  X(void, cgDestroyContext, (CGcontext c), (c), )                                                               \
  X(void, cgDestroyProgram, (CGprogram p), (p), )                                                               \
  X(CGerror, cgGetError, (void), (), CG_NO_ERROR)                                                               \
  X(const char*, cgGetErrorString, (CGerror e), (e), "the Cg runtime cannot be loaded")                         \
  X(CGparameter, cgGetFirstLeafParameter, (CGprogram p, CGenum space), (p, space), nullptr)                     \
  X(CGprogram, cgGetFirstProgram, (CGcontext c), (c), nullptr)                                                  \
  X(const char*, cgGetLastListing, (CGcontext c), (c), nullptr)                                                 \
  X(CGparameter, cgGetNamedParameter, (CGprogram p, const char* name), (p, name), nullptr)                      \
  X(CGparameter, cgGetNextLeafParameter, (CGparameter p), (p), nullptr)                                         \
  X(CGprogram, cgGetNextProgram, (CGprogram p), (p), nullptr)                                                   \
  X(int, cgGetParameterColumns, (CGparameter p), (p), 0)                                                        \
  X(CGenum, cgGetParameterDirection, (CGparameter p), (p), CG_ERROR)                                            \
  X(int, cgGetParameterRows, (CGparameter p), (p), 0)                                                           \
  X(const char*, cgGetParameterSemantic, (CGparameter p), (p), "")                                              \
  X(CGenum, cgGetParameterVariability, (CGparameter p), (p), CG_ERROR)                                          \
  X(CGprofile, cgGetProfile, (const char* name), (name), CG_PROFILE_UNKNOWN)                                    \
  X(CGdomain, cgGetProfileDomain, (CGprofile profile), (profile), CG_UNKNOWN_DOMAIN)                            \
  X(const char*, cgGetProfileString, (CGprofile profile), (profile), "")                                        \
  X(CGprofile, cgGetProgramProfile, (CGprogram p), (p), CG_PROFILE_UNKNOWN)                                     \
  X(const char*, cgGetProgramString, (CGprogram p, CGenum name), (p, name), nullptr)                            \
  X(CGbool, cgIsParameterReferenced, (CGparameter p), (p), CG_FALSE)                                            \
  X(void, cgSetCompilerIncludeCallback, (CGcontext c, CGIncludeCallbackFunc f), (c, f), )                       \
  X(void, cgSetCompilerIncludeString, (CGcontext c, const char* name, const char* source), (c, name, source), ) \
  X(void, cgSetParameterValuefr, (CGparameter p, int n, const float* v), (p, n, v), )                           \
  X(void, cgGLBindProgram, (CGprogram p), (p), )                                                                \
  X(void, cgGLDisableProfile, (CGprofile profile), (profile), )                                                 \
  X(void, cgGLDisableTextureParameter, (CGparameter p), (p), )                                                  \
  X(void, cgGLEnableProfile, (CGprofile profile), (profile), )                                                  \
  X(void, cgGLEnableTextureParameter, (CGparameter p), (p), )                                                   \
  X(CGprofile, cgGLGetLatestProfile, (CGGLenum type), (type), CG_PROFILE_UNKNOWN)                               \
  X(char const**, cgGLGetOptimalOptions, (CGprofile profile), (profile), nullptr)                               \
  X(GLenum, cgGLGetTextureEnum, (CGparameter p), (p), GL_INVALID_OPERATION)                                     \
  X(CGbool, cgGLIsProgramLoaded, (CGprogram p), (p), CG_FALSE)                                                  \
  X(void, cgGLLoadProgram, (CGprogram p), (p), )                                                                \
  X(void, cgGLSetMatrixParameterfr, (CGparameter p, const float* m), (p, m), )                                  \
  X(void, cgGLSetParameter1fv, (CGparameter p, const float* v), (p, v), )                                       \
  X(void, cgGLSetParameter2fv, (CGparameter p, const float* v), (p, v), )                                       \
  X(void, cgGLSetParameter3fv, (CGparameter p, const float* v), (p, v), )                                       \
  X(void, cgGLSetParameter4f, (CGparameter p, float x, float y, float z, float w), (p, x, y, z, w), )           \
  X(void, cgGLSetParameter4fv, (CGparameter p, const float* v), (p, v), )                                       \
  X(void, cgGLSetTextureParameter, (CGparameter p, GLuint texture), (p, texture), )

// Defines one pass-on with the procedure's exact name and signature. The alias answer lets
// answer(none) work for every row: for a void procedure none is empty, so answer() is void(), and
// returning that is allowed in a void function. For cgGetProfile without a runtime it becomes
// CGprofile(CG_PROFILE_UNKNOWN). The static pointer is looked up once per procedure, on that
// procedure's first call; a null one sends all later calls to the "none" answer.
#define MOX_CG_PASS_ON(result, name, parameters, arguments, none) \
  result name parameters {                                      \
    using answer = result;                                      \
    using proc = answer parameters;                             \
    static proc* const real = procedure<proc>(#name);           \
    if (!real) return answer(none);                             \
    return real arguments;                                      \
  }

extern "C" {
// Each row becomes a definition inside extern "C". The names are therefore unmangled and match the
// C declarations in the Cg headers that callers compile against.
MOX_CG_PROCEDURES(MOX_CG_PASS_ON)
}
