// The RTF reader on any bytes: it ends, and its text is readable and bounded by the input.
#include "FuzzCheck.h"
#include "ui/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StyledDocument document = RtfReader::Read(fuzzText(data, size));
    const std::string text = document.plainText();
    fuzzCheck(!hasNul(text), "no NUL in the shown text");
    // The widest case: one input byte of Windows-1252 becomes three bytes of UTF-8.
    fuzzCheck(text.size() <= 3 * size, "text at most three bytes per input byte");
    return 0;
}
