/*
 * Keeps one take-back function pointer; TakeBack does nothing until SetTakeBack has stored one.
 */
#include "LibrarySignals.h"

namespace LibrarySignals {
namespace {
void (*gTakeBack)() = nullptr;
} // namespace

void SetTakeBack(void (*takeBack)()) { gTakeBack = takeBack; }

void TakeBack()
{
    if (gTakeBack) gTakeBack();
}

} // namespace LibrarySignals
