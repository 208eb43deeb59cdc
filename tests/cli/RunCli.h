/*
 * Test helpers that run the built CLI through the shell and capture what it prints. RunCli builds
 * one shell command with every argument single-quoted, reads standard output through popen, and
 * turns the pclose status into an exit code. RunCliWithErrors sends standard error to a temporary
 * file by putting an exec redirection in front of the command, then reads that file back and
 * removes it.
 */
#pragma once

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct CliResult {
    int status = -1;
    std::string out;
};

// Runs the built tavrel-cli with `args` (each quoted for the shell) and
// collects its standard output; standard error goes to the test log.
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& env = "")
{
    // env goes first and unquoted, so callers can pass shell text such as variable settings or a
    // redirection.
    std::string command = env + " '" TAVREL_CLI_PATH "'";
    for (const std::string& a : args) {
        command += " '";
        for (const char c : a)
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start tavrel-cli");
    CliResult result;
    std::array<char, 4096> buf{};
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        result.out.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    // If the program did not exit normally, for example it was killed by a signal, the status is
    // -1 instead of an exit code.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

struct CliRunWithErrors : CliResult {
    std::string err;
};

// RunCli that also collects standard error, for the messages a run gives.
inline CliRunWithErrors RunCliWithErrors(const std::vector<std::string>& args, const std::string& env = "")
{
    char errPath[] = "/tmp/tavrel-cli-stderr-XXXXXX";
    const int fd = ::mkstemp(errPath);
    if (fd < 0)
        throw std::runtime_error("cannot make a file for standard error");
    ::close(fd);
    CliRunWithErrors result;
    // The exec 2> redirection takes effect in the shell before the program starts, so the program
    // inherits it; only the CliResult part of result is assigned, which leaves err empty until the
    // file is read.
    static_cast<CliResult&>(result) = RunCli(args, std::string("exec 2>'") + errPath + "'; " + env);
    std::FILE* err = std::fopen(errPath, "r");
    std::array<char, 4096> buf{};
    // The file is read line by line; if it cannot be opened, err stays empty.
    while (err && std::fgets(buf.data(), static_cast<int>(buf.size()), err))
        result.err += buf.data();
    if (err)
        std::fclose(err);
    ::unlink(errPath);
    return result;
}
