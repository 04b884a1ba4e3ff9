#pragma once
// Private to engine/render's sources: public headers expose only our own types.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
