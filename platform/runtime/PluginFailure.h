#pragma once

// Why the host did not load a plug-in library, set where that is found. What the user is told rests
// on this; the text that comes with it is for the debug log, and its wording may change.
enum class PluginFailure {
    None,         // loaded
    Missing,      // named in the seal, not in the folder
    Damaged,      // its size or content differs from its record in the seal
    NotInSeal,    // in a sealed folder without a record
    NotLoadable,  // the system loader refused it
    NoEntryPoint, // a library without REALPluginMain
};
