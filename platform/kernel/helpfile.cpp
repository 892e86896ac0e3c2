/*
 * Turns help resources into a map of topics and hands out the topics' text. findHelpFile looks up
 * the RCDATA resource and passes its bytes to parseHelpFile, which copies the strings out, so the
 * result does not depend on the image. findHelpTopic is a separate lookup by a topic's name and
 * does not consult the map.
 */
#include "platform/kernel/helpfile.h"

#include "platform/kernel/byte_reader.h"

namespace zelk::kernel {
namespace {

// Text up to its zero, which is consumed; nullopt when the data ends first.
std::optional<std::string> text8(ByteReader& r) {
    std::string out;
    for (;;) {
        const Bytes b = r.take(1);
        if (!r.ok()) return std::nullopt;
        if (b[0] == 0) return out;
        out.push_back(static_cast<char>(b[0]));
    }
}

}  // namespace

std::optional<HelpFile> parseHelpFile(Bytes data) {
    ByteReader r(data);
    HelpFile file;
    std::optional<std::string> contents = text8(r);
    std::optional<std::string> helpOnHelp = text8(r);
    if (!contents || !helpOnHelp || contents->empty() || helpOnHelp->empty()) return std::nullopt;
    file.contents = *contents;
    file.helpOnHelp = *helpOnHelp;
    for (;;) {
        const WORD context = r.u16();
        // Checked before the value is looked at, so that data cut short cannot pass for the
        // closing 0.
        if (!r.ok()) return std::nullopt;
        if (context == 0) return file;
        std::optional<std::string> topic = text8(r);
        if (!topic || topic->empty()) return std::nullopt;
        file.contexts.push_back({context, *topic});
    }
}

std::optional<HelpFile> findHelpFile(LPCSTR name) {
    const std::optional<Bytes> data = findResource(ResType::RcData, name);
    return data ? parseHelpFile(*data) : std::nullopt;
}

std::optional<std::string> findHelpTopic(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::optional<Bytes> data = findResource(ResType::RcData, name.c_str());
    if (!data) return std::nullopt;
    // The length comes from the resource, so the text needs no closing zero.
    return std::string(reinterpret_cast<const char*>(data->data()), data->size());
}

}  // namespace zelk::kernel
