// Starting the command interpreter: always from an argument vector, never
// through a shell command string.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarv {

// The path of an executable: `name` itself when it holds a '/', else the first
// match in PATH.
std::optional<std::string> FindProgram(const std::string& name);
// The player's shell: $SHELL, else /bin/sh.
std::string UserShell();
// $TERMINAL when set and found, else x-terminal-emulator, else xterm.
std::optional<std::string> FindTerminalEmulator();
// Starts `program` with `argv`, its signals at their defaults and none
// blocked; the child's id, or -1 when it could not start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& argv);
// Waits until `child` has ended, through interrupted waits.
void WaitForChild(pid_t child);

// A process as /proc tells it: its state letter ('T' stopped, 'Z' ended but
// not yet waited for), parent and process group.
struct ProcessStatus {
  char state = 0;
  pid_t parent = 0;
  pid_t group = 0;
};
// Nothing when process `pid` is gone.
std::optional<ProcessStatus> StatusOf(pid_t pid);
// Calls `visit` with each process there is, until it returns false.
void ForEachProcess(const std::function<bool(pid_t, const ProcessStatus&)>& visit);
// True when process group `group` has members and each descends from process
// `ancestor` or is it: only such a group is the ancestor's to signal.
bool GroupDescendsFrom(pid_t group, pid_t ancestor);
// The processes of group `group`.
std::vector<pid_t> GroupMembers(pid_t group);

// What a wait for a child reports.
enum class ChildChange { Ended, Stopped };
// Waits until `child` has ended or stopped and says which, leaving the report
// in place (Ended too when it cannot be waited for).
ChildChange AwaitChildChange(pid_t child);
// Takes the report of a stop of `child` without waiting; false when there is
// none (already taken, or the child was continued since).
bool TakeChildStop(pid_t child);

}  // namespace zarv
