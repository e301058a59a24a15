// Writes the example picture of every display mode, for each kind of technique, from the simulated instrument.
//
//     mode_pictures package

#include "CoreTarvik/Model/SettingTexts.h"
#include "support/Displays/TestDisplays.h"

#include <QDir>
#include <QImageWriter>

namespace {

constexpr int pictureWidth = 360, quality = 80;

/// Several kinds share a folder: the first to show a mode gives its picture.
void savePictures(TestDisplays& displays, const QDir& root, QSet<QString>& saved)
{
    // The folder's name depends on the technique, so kinds with the same name write to the same
    // place.
    const QDir folder(root.filePath(CoreStringers::DispModeDirString(displays.technique)));
    folder.mkpath(".");
    displays.forEachMode([&](const QString& mode) {
        const QString file = folder.filePath(mode + ".jpg");
        // The whole path is the key, so the same mode is still saved once for each folder, and
        // once more under the review root.
        if (saved.contains(file))
            return;
        saved << file;

        // Grows to enclose the visible views, so the picture is cropped to them. Hidden ones add
        // an empty rectangle, which changes nothing.
        QRect views;
        for (const QWidget* view : displays.area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            views |= view->isVisible() ? view->geometry() : QRect();
        QImageWriter writer(file);
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
        if (!writer.write(displays.area.grab(views).toImage().scaledToWidth(pictureWidth, Qt::SmoothTransformation)))
            throw std::runtime_error((file + ": " + writer.errorString()).toStdString());
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform. No
    // screen is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    if (argc != 2) {
        fmt::print(stderr, "usage: mode_pictures FOLDER\n");
        return 2;
    }

    const QDir package(argv[1]);
    QSet<QString> saved;
    for (const InspectionKind& kind : InspectionKind::all()) {
        // New displays for each kind, so no settings or recording carry over from the last.
        TestDisplays displays;
        displays.setUp(kind);
        displays.scanSpecimen();
        savePictures(displays, package.filePath("DispModes"), saved);
        // Comes after the live pictures, because it switches the same recording to review.
        displays.reviewLargestFlaw();
        savePictures(displays, package.filePath("ReviewDispModes"), saved);
    }
    fmt::print("{0} pictures\n", saved.size());
}
