#pragma once
// The headless check's report: one line per finding, "TEMPLATE:LINE: what" for a template's
// tags and "PROJECT: what" for an item no template uses.

#include <QString>

class TProject;

QString CheckReport(const TProject& project, const QString& projectPath);
