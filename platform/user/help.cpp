/*
 * Turns a WinHelp request into a topic and hands it to the installed viewer. The request passes
 * only once the help file is found, the command gives a topic and the resource holding that topic
 * exists, so the viewer is never asked for a topic that cannot be read.
 */
#include "platform/user/help.h"

#include "platform/user/window.h"

namespace zelk::user {
namespace {

// Borrowed, not owned: the viewer must outlive its use here or be replaced first.
HelpViewer* g_viewer = nullptr;

// The topic's name without its anchor: the resource that holds it.
std::string topicResource(const std::string& topic) { return topic.substr(0, topic.find('#')); }

}  // namespace

void setHelpViewer(HelpViewer* viewer) { g_viewer = viewer; }

std::string helpTopicFor(const kernel::HelpFile& file, UINT command, DWORD data) {
    switch (command) {
    case HELP_INDEX: return file.contents;
    case HELP_HELPONHELP: return file.helpOnHelp;
    case HELP_CONTEXT:
        // The first entry with the number wins if the file maps it twice.
        for (const kernel::HelpContext& c : file.contexts)
            if (c.context == data) return c.topic;
        return {};
    default: return {};
    }
}

HWND helpAnchorOf(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    if (w && w->kind == WindowKind::Child) w = findWindow(w->parent);
    // Owners never form a cycle; the bound only guards against a corrupt table.
    for (int i = 0; w && w->owner && i < kMaxWindows; ++i) w = findWindow(w->owner);
    return w ? w->handle : 0;
}

}  // namespace zelk::user

using namespace zelk;

BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT usCommand, DWORD ulData) {
    if (usCommand == HELP_QUIT) {
        if (user::g_viewer) user::g_viewer->quit();
        return TRUE;
    }
    if (!user::g_viewer || !lpszHelp || !user::isWindow(hWndMain)) return FALSE;
    const std::optional<kernel::HelpFile> file = kernel::findHelpFile(lpszHelp);
    if (!file) return FALSE;
    const std::string topic = user::helpTopicFor(*file, usCommand, ulData);
    // Only the part before '#' is looked up; the viewer gets the whole topic, anchor included.
    if (topic.empty() || !kernel::findHelpTopic(user::topicResource(topic))) return FALSE;
    const HWND asker = user::helpAnchorOf(hWndMain) ? hWndMain : 0;
    return user::g_viewer->show(lpszHelp, *file, topic, user::helpAnchorOf(hWndMain), asker) ? TRUE : FALSE;
}
