// A help file in the program's resources: an RCDATA resource named like the file the program
// asks for ("ZELKMAP.HLP") that names the contents topic, the topic about the help window, and
// the topic of each context number; every topic is an RCDATA resource of its own, HTML named
// by its file name ("index.html"), whose links name other topics the same way.
#pragma once

#include "platform/kernel/resources.h"

#include <optional>
#include <string>
#include <vector>

namespace zelk::kernel {

struct HelpContext {
    WORD context = 0;
    std::string topic;  // a topic's name, maybe with "#anchor"
};

struct HelpFile {
    std::string contents;    // HELP_INDEX
    std::string helpOnHelp;  // HELP_HELPONHELP
    std::vector<HelpContext> contexts;
};

// The map as the script writes it: the contents topic and the help-on-help topic as
// zero-terminated texts, then pairs of a 16-bit context number and a zero-terminated topic,
// ended by the context number 0. Empty names or a missing end give nullopt.
std::optional<HelpFile> parseHelpFile(Bytes data);

// The help file of that name and the topic a context number stands for, from the resources.
std::optional<HelpFile> findHelpFile(LPCSTR name);
// A topic's text (UTF-8 HTML); the name compares without regard to case; nullopt when none.
std::optional<std::string> findHelpTopic(const std::string& name);

}  // namespace zelk::kernel
