/*
 * Writes the host string's text, converted to UTF-8, as one log line.
 */
#include "DebugLog.h"

#include "LogLine.h"
#include "rbText.h"

void DebugLog(REALstring message)
{
    rbText text(message);
    WriteLogLine(text.GetUTF8());
}
