// Runs the console launcher as a child process with its standard input,
// output and error on three pipes, as the program does (but with output and
// error kept apart so each can be checked).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

namespace qvtest {

// A directory removed with everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the directory and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

struct ExitStatus {
    bool exited = false; // false: ended by a signal
    int code = -1;       // exit code, or the signal number
};

class ConsoleProcess {
public:
    // Starts `program` with the current environment, each entry of `env`
    // replacing or adding a variable.
    ConsoleProcess(const std::string& program, const std::map<std::string, std::string>& env);
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    pid_t pid() const { return pid_; }

    void send(const std::string& bytes);
    void closeInput();

    // Reads until standard output ends with `suffix`; false if output ends or
    // nothing matching comes within a long guard time (a hang, not a speed
    // check).
    bool readOutputUntilEndsWith(const std::string& suffix);
    // Reads both streams until they close, then waits for the process.
    ExitStatus finish();

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Waits for data on the open streams; false when both are closed or the
    // guard time has passed.
    bool readSome(int timeoutMs);
    ExitStatus wait();

    pid_t pid_ = -1;
    int in_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
    bool waited_ = false;
    ExitStatus status_;
};

} // namespace qvtest
