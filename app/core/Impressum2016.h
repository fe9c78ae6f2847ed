#pragma once

#include <string>

// The imprint text (RTF) from Contents/Resources/Impressum2016.rtf, read once per run: a failed read
// is not tried again, and the text stays empty. NilObjectException (on the first call only) when the
// executable file or one of its parents is unknown.
const std::string& Impressum2016();

namespace Impressum2016Cache {
void Release(); // finalisation
}
