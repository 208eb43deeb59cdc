/*
 * Builds the whole manifest in memory, with a "# " line for each comment and then a "<hex digest>
 * <name>" line for each entry. It writes the text in one go only after every checksum has
 * succeeded, so a file that cannot be read leaves no partial manifest behind.
 */
#include "export/ExportManifest.h"

#include "export/FileSha256.h"
#include "export/TextFile.h"

bool WriteManifest(const std::filesystem::path& manifest, const std::vector<std::string>& comments,
                   const std::vector<ManifestEntry>& entries, std::string& error)
{
    std::string text;
    for (const std::string& comment : comments)
        text += "# " + comment + "\n";
    for (const ManifestEntry& entry : entries) {
        const auto digest = FileSha256(entry.read);
        if (!digest) {
            error = "cannot read " + entry.read.string() + " for its checksum";
            return false;
        }
        text += *digest + "  " + entry.listed + "\n";
    }
    return WriteTextFile(manifest, [&](const TextSink& sink) { sink(text); }, error);
}
