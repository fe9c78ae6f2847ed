// The kernel-extension scanner without widgets: a walk of the three extension folders (into "Plugins"
// folders of extensions, past every "System.kext") fills the stack once; a step checks one extension,
// skipping Apple's own, and one without 64-bit Intel code gives a row.
#pragma once

#include "ScanStack.h"

class ExtensionScan : public ScanStack {
public:
    // Walks the three folders, and then the steps start.
    void Start();
    // Queues the extensions and extension bundles of one folder.
    void CheckFolder(const Ref<FolderItem>& folder);

protected:
    std::optional<ScanRow> CheckElement(const Ref<Object>& element) override;
};
