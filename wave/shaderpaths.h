#pragma once

#include <QString>

// Where the line and bar programs find their shader sources: ":/shaders" (the
// library's own resources) unless a test points them at sources of its own.
QString shaderRoot();
void setShaderRoot(const QString &root);
