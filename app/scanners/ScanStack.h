// What a scanner does without widgets: walks and notifications push items, each step takes the item
// pushed last and checks it, and a check that qualifies gives a row. The window's timer runs the steps
// while Running() says so; the window only shows the rows and the counts.
#pragma once

#include "services/FolderItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CFBundleQXT;

// One row to list: the item (its tag and its icon) and the texts of columns 1 onwards.
struct ScanRow {
    Ref<FolderItem> item;
    std::vector<std::string> cells;
};

class ScanStack {
public:
    struct Step {
        bool finished = false;      // the stack was empty: the scan has ended (until more is pushed)
        std::optional<ScanRow> row; // what the checked item gives, when it qualifies
    };

    virtual ~ScanStack() = default;

    // Whether steps should come (every 10 ms); a step that finds the stack empty ends them.
    bool Running() const { return running_; }
    // Still to check; the last is checked next.
    const std::vector<Ref<Object>>& itemsToCheck() const { return items_; }
    std::int32_t barValue() const { return barValue_; }     // taken off the stack
    std::int32_t barMaximum() const { return barMaximum_; } // pushed onto the stack

    // One step: passes over the items at the top that need no check, then checks the next one (or
    // finds the queue empty); nothing at all (not even a finished step) once the scan says so. A
    // step that spends its few milliseconds passing over ends without a check or a row. A row's
    // texts show invisible characters escaped (ListText).
    virtual std::optional<Step> Next();
    // The window closes: no more steps.
    virtual void Close() { running_ = false; }

protected:
    void Push(Ref<Object> element);
    void Run() { running_ = true; }
    void ClearStack() { items_.clear(); }
    // Checks one element taken off the stack.
    virtual std::optional<ScanRow> CheckElement(const Ref<Object>& element) = 0;
    // Whether an element would be checked for nothing (it was checked before): it only advances the
    // bar, and the step goes on to the next one, so that repeats cost no step of their own.
    virtual bool CheckedBefore(const Ref<Object>& /*element*/) const { return false; }
    // What `file` says of the bundle's main executable; nullopt when the bundle names none, it is not
    // there, or it could not be read.
    std::optional<std::string> ExecutableReport(const CFBundleQXT& bundle);
    // False for an item whose path is too long for the system to open (PATH_MAX): the scan leaves it
    // out, and says so in the log once, with the first such path.
    bool Followable(const FolderItem& item);

private:
    bool tooLongLogged_ = false;
    std::vector<Ref<Object>> items_; // the last is checked next
    std::int32_t barValue_ = 0;
    std::int32_t barMaximum_ = 0;
    bool running_ = false;
};
