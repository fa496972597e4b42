// Opening a web address in the system browser, without a shell: the address is checked
// (http or https, a host, no spaces or control characters) and handed as one argument to
// xdg-open, started with fork and execvp. Characters a shell would act on (; & | $ ` ...)
// therefore reach the browser as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// "" when the address may be opened, else why not.
std::string checkWebAddress(std::string_view url);
// Starts argv[0] (looked up in PATH) with argv[1..] as its arguments, with no shell between;
// returns the child's process id, or -1 when it could not be started. The caller reaps it.
int spawnProcess(const std::vector<std::string>& argv);
// Collects children that have ended (never waits); true once `pid` has ended.
bool reapProcess(int pid);

}  // namespace engine
