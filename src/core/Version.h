#pragma once

// The program's version, set by the build: "major.minor.revision".

#include <QString>

QString Program_Version();
int Program_Major_Version();
