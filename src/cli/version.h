// The program's version: the project version CMake is given.
#pragma once

constexpr const char kVersion[] = LEX_VERSION;
