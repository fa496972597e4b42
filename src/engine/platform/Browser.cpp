/*
 * Judges whether a web address may be opened, and starts and collects child processes. The check
 * is pure string work and launches nothing, so callers run it first. An id from spawnProcess is
 * then polled with reapProcess until that returns true.
 */
#include "engine/platform/Browser.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

namespace engine {

std::string checkWebAddress(std::string_view url) {
    if (url.size() > 2048) return "the address is longer than 2048 characters";
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest;
    if (lower.starts_with("https://")) rest = 8;
    else if (lower.starts_with("http://")) rest = 7;
    else return "only http:// and https:// addresses are opened";
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u == 0x7f) return "the address holds a space or a control character";
    }
    const std::string_view after = url.substr(rest);
    const size_t end = after.find_first_of("/?#");
    std::string_view host = after.substr(0, end);
    if (const size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (host.empty() || host.front() == ':' || host.front() == '.') return "the address has no host";
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
            return "the host holds a character a host name cannot";
    return {};
}

int spawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return -1;
    // Everything the child needs is made before fork: after it, only exec and _exit.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execvp(args[0], args.data());
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which exit
        // would run or flush a second time.
        _exit(127);
    }
    return int(pid);
}

bool reapProcess(int pid) {
    if (pid <= 0) return true;
    int status = 0;
    const pid_t r = waitpid(pid_t(pid), &status, WNOHANG);
    // waitpid gives 0 while the child runs; an error, such as a child already collected, counts as
    // ended so callers stop polling.
    return r == pid_t(pid) || r < 0;
}

}  // namespace engine
