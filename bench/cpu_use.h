// CPU time for the live benchmarks: of this process (all threads, getrusage), and of the X
// server that shows its windows (from /proc), to tell what a way of presenting costs both.
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace axisprobe::bench {

inline double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The X server of DISPLAY when it is an Xvfb or Xorg of this machine started with the
// display's number as an argument (as xvfb-run starts it); 0 if none is found.
inline int x_server_pid() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] != ':') {
        return 0;
    }
    const std::string_view name(display);
    const std::string wanted(name.substr(0, name.find('.')));
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return 0;
    }
    int found = 0;
    while (const dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) {
            continue;
        }
        std::ifstream in("/proc/" + std::string(entry->d_name) + "/cmdline");
        std::string command;
        std::getline(in, command, '\0');
        if (command.find("Xvfb") == std::string::npos &&
            command.find("Xorg") == std::string::npos) {
            continue;
        }
        for (std::string arg; std::getline(in, arg, '\0');) {
            if (arg == wanted) {
                found = pid;
            }
        }
    }
    closedir(proc);
    return found;
}

// User and system time of a process (fields 14 and 15 of /proc/PID/stat); 0 for pid 0.
inline double cpu_seconds_of(int pid) {
    if (pid <= 0) {
        return 0.0;
    }
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(stat.substr(end_of_name + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace axisprobe::bench
