#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The framework's child process. Mode 0 runs it to its end inside Execute; mode 1 returns at once,
// collects the output in the background and raises Completed on the event loop when the process has
// ended. Standard output and standard error are collected together. Children find the bundle's
// Contents/Helpers first on their PATH. A process that outlives TimeOut, or writes more than
// kMaxOutputBytes, is killed (ErrorCode -1); its output is kept up to that limit. A child keeps none of
// this process's descriptors but standard input, output and error (ChildDescriptors).
class Shell {
public:
    static constexpr int kSynchronous = 0;
    static constexpr int kAsynchronous = 1;
    static constexpr std::size_t kMaxOutputBytes = 16u << 20;

    Shell();
    virtual ~Shell(); // kills a process still running
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    int TimeOut() const { return timeoutMs_; } // milliseconds; below 0: no limit
    void SetTimeOut(int milliseconds) { timeoutMs_ = milliseconds; }

    // A command line for /bin/sh. Never put outside text in it: use ExecuteProgram.
    void Execute(std::string_view command);
    void Execute(std::string_view command, std::string_view parameters);
    // A program and its arguments, passed as they are without a shell. handed: a descriptor the child
    // keeps as well, under the same number (-1: none).
    void ExecuteProgram(const std::string& program, const std::vector<std::string>& arguments, int handed = -1);
    // Starts a program that outlives this process's interest in it (a browser): nobody waits for it,
    // its input and output are /dev/null. False when it is not found or could not be started.
    static bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

    std::string Result() const; // all output so far
    std::string ReadAll();      // the output not yet read by ReadAll
    int ErrorCode() const;      // the exit code; -1 when it did not start, crashed, timed out or wrote too much
    bool IsRunning() const;

    void Write(std::string_view text);
    void WriteLine(std::string_view text);
    void Close(); // ends the process
    void Poll();  // collects output now

    virtual void Event_Completed() {}

    // The folder put first on the children's PATH: Contents/Helpers beside the executable's folder.
    static std::filesystem::path HelpersFolder();
    static void SetHelpersFolder(std::filesystem::path folder);

private:
    class Process;
    void Start(const std::string& program, const std::vector<std::string>& arguments, int handed = -1);

    int mode_ = kSynchronous;
    int timeoutMs_ = 60000;
    std::unique_ptr<Process> process_;
};
