/*
 * Unpacks a ZIP archive into a folder and reports the first problem as a failure value. The
 * archive is opened through a descriptor whose identity can be compared with the file chosen
 * earlier. All entries are then checked before the first is written, so a refused name or link
 * leaves the folder untouched. Helpers report problems by throwing, and `extractArchive` turns
 * that into its result.
 */
#include "Utilities/Storage/ZipArchive.h"

#include "Base/SafeFile.h"

#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace Utilities {
namespace {

namespace fs = std::filesystem;

struct Entry {
    zip_uint64_t index;
    Path relativePath;
    bool isFolder;
};

[[noreturn]] void fail(const std::string& name, const std::string& reason)
{
    throw std::runtime_error(name + ": " + reason);
}

bool isLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, index, 0, &system, &attributes);
    // For entries made on Unix, the upper 16 bits of the attributes hold the file mode, which
    // tells a link from a file.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

Entry checkedEntry(zip_t* archive, zip_uint64_t index)
{
    const char* const stored = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!stored)
        fail("entry", zip_strerror(archive));
    // Some archivers separate with backslashes, and begin an absolute path with a drive letter.
    const QString name = QString::fromUtf8(stored).replace('\\', '/');
    // Normalising comes before the check so that inner ".." steps are resolved: "a/../b" becomes
    // "b" and passes, while "a/../../b" becomes "../b" and is refused.
    const Path path = toPath(name).lexically_normal();
    if (path.empty() || path.is_absolute() || name.mid(1, 1) == ":" || *path.begin() == "..")
        fail(stored, "lies outside the folder");
    if (isLink(archive, index))
        fail(stored, "is a link");
    if (Base::mayBeTakenForTemporary(path))
        fail(stored, "has the name of an unfinished file");
    return {index, path, name.endsWith('/')};
}

void extractFile(zip_t* archive, const Entry& entry, const Path& target)
{
    // Existing files are not replaced, so a second entry with the same path fails here as well. A
    // link with a missing target also counts as existing.
    if (fs::exists(fs::symlink_status(target)))
        fail(entry.relativePath, "already exists");
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> input(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    if (!input)
        fail(entry.relativePath, zip_strerror(archive));

    Base::SafeFile output(target);
    Base::Bytes block(256 * 1024);
    while (const zip_int64_t size = zip_fread(input.get(), block.data(), block.size())) {
        if (size < 0)
            fail(entry.relativePath, zip_file_strerror(input.get()));
        // A failed write just ends the loop; `commit` below then reports the error.
        if (!output.write(Base::ByteView(block).first(static_cast<std::size_t>(size))))
            break;
    }
    if (!output.commit())
        fail(entry.relativePath, output.error().message());
}

/// The archive as `expected` identified it, or none with the reason.
zip_t* openArchive(const Path& archive, const std::optional<Base::FileIdentity>& expected, ExtractionFailure& failure)
{
    const int descriptor = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    // The identity is taken from the open descriptor, not the path, so the file compared is the
    // one that is read.
    if (descriptor >= 0 && expected && Base::identityOf(descriptor) != expected) {
        ::close(descriptor);
        failure = {toText(archive) + ": not the file that was chosen", true};
        return nullptr;
    }
    // Once open, the archive owns the descriptor; a descriptor it could not open is still ours to close.
    zip_t* const zip = descriptor >= 0 ? zip_fdopen(descriptor, ZIP_RDONLY, nullptr) : nullptr;
    if (!zip) {
        if (descriptor >= 0)
            ::close(descriptor);
        failure = {toText(archive) + ": not a readable ZIP archive"};
    }
    return zip;
}

} // namespace

std::optional<ExtractionFailure> extractArchive(const Path& archive, const Path& folder,
                                                std::optional<Base::FileIdentity> expected)
{
    ExtractionFailure failure;
    const std::unique_ptr<zip_t, void (*)(zip_t*)> zip(openArchive(archive, expected, failure), zip_discard);
    if (!zip)
        return failure;
    try {
        std::vector<Entry> entries;
        for (zip_int64_t index = 0; index < zip_get_num_entries(zip.get(), 0); ++index)
            entries.push_back(checkedEntry(zip.get(), static_cast<zip_uint64_t>(index)));
        for (const Entry& entry : entries) {
            const Path target = folder / entry.relativePath;
            // Parents are made for files too, since an archive need not list its folders.
            fs::create_directories(entry.isFolder ? target : target.parent_path());
            if (!entry.isFolder)
                extractFile(zip.get(), entry, target);
        }
    } catch (const std::runtime_error& error) {
        // Errors from `create_directories` arrive here too, as `filesystem_error` derives from
        // `runtime_error`. Files extracted before the failure stay in the folder.
        return ExtractionFailure{QString::fromUtf8(error.what())};
    }
    return std::nullopt;
}

} // namespace Utilities
