#pragma once

#include <QFont>

#include "layout/faces.h"

namespace kronabel {

// Registers the substitutes that show the faces where they are missing.
void register_font_substitutes();

QFont face(const char* family, double points, bool bold = false, bool italic = false);

}  // namespace kronabel
