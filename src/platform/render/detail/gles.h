// Internal to platform/render: the OpenGL ES 3.0 declarations. Never include
// this from a public header; upper layers must not see GL types.
#pragma once

#include <GLES3/gl3.h>
