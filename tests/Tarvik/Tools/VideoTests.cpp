/*
 * Builds a short AVI in memory whose grey level rises with time, plays it and reads the position
 * back from the colour of a pixel. Speed and direction can so be checked by whether the picture
 * gets lighter or darker. The same bytes on a plugged drive give the file browser something to
 * draw a preview from.
 */
#include "Tarvik/Tools/Files/FileBrowserControl.h"
#include "Tarvik/Tools/Media/ImageViewer.h"
#include "Tarvik/Tools/Media/PictureView.h"
#include "Tarvik/Tools/Media/VideoPlayer.h"
#include "ToolsTest.h"

#include <QBuffer>
#include <QtEndian>

namespace {

QByteArray words(std::initializer_list<qsizetype> values)
{
    QByteArray bytes;
    for (const qsizetype value : values) {
        const quint32 word = qToLittleEndian(quint32(value));
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return bytes;
}

QByteArray chunk(const QByteArray& name, const QByteArray& content)
{
    // RIFF keeps chunks at even offsets, and the size leaves the filler byte out: 3 bytes of
    // content store the size 3 and take 4 + 4 + 3 + 1 = 12 bytes.
    return name + words({content.size()}) + content + QByteArray(content.size() % 2, 0);
}

/// Twenty seconds of motion JPEG that fade from black towards white, so that a frame tells its time.
QByteArray fadingVideo()
{
    constexpr int side = 64;
    constexpr int perSecond = 10;
    constexpr int count = 200;
    // The list type comes first because index offsets count from it, which puts the first frame at
    // 4.
    QByteArray frames = "movi";
    QByteArray index;
    for (int frame = 0; frame < count; ++frame) {
        QImage image(side, side, QImage::Format_RGB32);
        // At ten frames a second the level is 30 + 10 x seconds: 40 after one second, 70 after
        // four, 229 in the last frame. Starting at 30 keeps the first frame apart from the 0 that
        // brightness() gives for no picture.
        image.fill(qRgb(30 + frame, 30 + frame, 30 + frame));
        QBuffer jpeg;
        image.save(&jpeg, "JPG", 95);
        // Has to come before the frame is appended, while frames.size() is still the offset of its
        // chunk.
        index += "00dc" + words({0x10, frames.size(), jpeg.data().size()});
        frames += chunk("00dc", jpeg.data());
    }
    // The rate is 10 over a scale of 1, and 200 frames make twenty seconds. 24 << 16 | 1 packs two
    // 16-bit fields into one word, one plane and 24 bits per pixel.
    const QByteArray stream =
        "strl" + chunk("strh", "vidsMJPG" + words({0, 0, 0, 1, perSecond, 0, count, 0, 0, 0, 0, 0})) +
        chunk("strf", words({40, side, side, 24 << 16 | 1}) + "MJPG" + words({side * side * 3, 0, 0, 0, 0}));
    // The first word is the duration of a frame in microseconds, 1'000'000 / 10 = 100'000.
    const QByteArray header =
        chunk("avih", words({1'000'000 / perSecond, 0, 0, 0x10, count, 0, 1, 0, side, side, 0, 0, 0, 0}));
    return chunk("RIFF", "AVI " + chunk("LIST", "hdrl" + header + chunk("LIST", stream)) + chunk("LIST", frames) +
                             chunk("idx1", index));
}

struct Video : ToolsTest {
    VideoPlayer& play(const QByteArray& content)
    {
        const std::filesystem::path file = root / "Calibrating.avi";
        writeFile(file, content);
        screen = &show(new ImageViewer({{file}}, file, true, true));
        auto* const player = screen->findChild<VideoPlayer*>();
        if (!player)
            noneInFront(typeid(VideoPlayer));
        return *player;
    }

    [[nodiscard]] int brightness()
    {
        const QImage& frame = inFront<PictureView>(page).picture();
        return frame.isNull() ? 0 : qGray(frame.pixel(32, 32));
    }
};

} // namespace

TEST_F(Video, RunsFasterForwardsAndBackwards)
{
    const VideoPlayer& player = play(fadingVideo());
    ASSERT_TRUE(runUntil([&] { return brightness() > 0; }));
    // The third press finds the rate at its limit and must leave it at 4.
    for (const int rate : {2, 4, 4}) {
        screen->arrowRight();
        EXPECT_EQ(player.rate(), rate);
    }
    ASSERT_TRUE(runUntil([&] { return brightness() > 70; }));
    // From 4 the first Left returns straight to normal speed, not to 2, and only the next one
    // turns the direction.
    for (const int rate : {1, -1, -2, -4, -4}) {
        screen->arrowLeft();
        EXPECT_EQ(player.rate(), rate);
    }
    picture("video");
    runFor(700ms);
    // Levels above 70 were reached before, so one below 60, the first three seconds, can only come
    // from playing backwards.
    EXPECT_TRUE(runUntil([&] { return brightness() < 60; })) << brightness();
    screen->arrowRight();
    EXPECT_EQ(player.rate(), 1);
    screen->select();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(Video, AnUnreadableOneShowsEmpty)
{
    const VideoPlayer& player = play("no video");
    EXPECT_TRUE(runUntil([&] { return !player.isPlaying(); }));
    EXPECT_EQ(brightness(), 0);
    press("Close Viewer");
    EXPECT_TRUE(closed());
}

TEST_F(Video, TheBrowserShowsItsFirstFrameAndOffersNoDeletion)
{
    writeFile(plugDrive() / "Tarvik/Training/Calibrating.avi", fadingVideo());
    screen = &show(new FileBrowserControl("USB File Manager", FileTree::Place::External, FileTree::Content::Videos));
    EXPECT_TRUE(state.WatchingVideo());
    EXPECT_THAT(softKeyTexts(), ElementsAre("", "", ""));
    // The preview is not there as soon as the row is, so the test waits for it.
    EXPECT_TRUE(runUntil([&] { return !row("Calibrating").picture.isNull(); }));
    screen->arrowLeft();
    EXPECT_FALSE(state.WatchingVideo());
}
