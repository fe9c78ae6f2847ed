/*
 * Flattens styled paragraphs to plain text, dropping every style; nothing follows the last
 * paragraph.
 */
#include "StyledDocument.h"

std::string StyledParagraph::text() const
{
    std::string out;
    for (const StyledRun& run : runs) out += run.text;
    return out;
}

std::string StyledDocument::plainText() const
{
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        out += paragraphs[i].text();
    }
    return out;
}
