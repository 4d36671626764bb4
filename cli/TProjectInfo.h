#pragma once
// The project as loaded, as indented JSON in UTF-8: items with every field of their kind,
// templates and the FTP settings (the password only as whether one is set). The templates'
// HTML goes out from its bytes in blocks, so a large template is never copied on the way.

#include "TJsonString.h"

class TProject;

void WriteProjectInfo(const TProject& project, const TJsonString::TOnBlock& write);
