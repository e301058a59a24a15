#include "Tarvik/Tools/Media/ImageViewer.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Common/BusyRing.h"
#include "Tarvik/Tools/Media/PictureView.h"
#include "Tarvik/Tools/Media/VideoPlayer.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QBoxLayout>
#include <QMouseEvent>

/// What the keys do, for a finger, under a video's progress.
class ImageViewer::Controls final : public QWidget {
public:
    explicit Controls(ImageViewer& viewer) : viewer(viewer) { setFixedHeight(barRoom + Theme::touchHeight); }

private:
    static constexpr int barRoom = 10;

    struct Button {
        QString icon; ///< Empty leaves its place blank.
        void (ImageViewer::*press)();
        QString text;
    };

    [[nodiscard]] std::vector<Button> buttons() const
    {
        const Button up{viewer.has(viewer.current - 1) ? "expand_less" : "", &ImageViewer::onUp};
        const Button down{viewer.has(viewer.current + 1) ? "expand_more" : "", &ImageViewer::onDown};
        const VideoPlayer* const video = viewer.video;
        if (!video)
            return {up, {"zoom_in", &ImageViewer::onSelect}, down};
        const int rate = video->isPlaying() ? video->rate() : 0;
        const QString times = QString::number(std::abs(rate)) + u'×';
        return {up,
                {"fast_rewind", &ImageViewer::onLeft, rate < 0 ? times : QString()},
                {video->isPlaying() ? "pause" : "play_arrow", &ImageViewer::onSelect},
                {"fast_forward", &ImageViewer::onRight, rate > 1 ? times : QString()},
                down};
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (viewer.video)
            Paint::progress(painter, QRectF(0, 1, width(), 4), viewer.video->progress());
        const std::vector<Button> shown = buttons();
        const qreal pitch = qreal(width() + Theme::smallGap) / std::ssize(shown);
        for (int place = 0; const Button& button : shown) {
            const QRectF area(place++ * pitch, barRoom, pitch - Theme::smallGap, Theme::touchHeight);
            if (button.icon.isEmpty())
                continue;
            Paint::rowPlate(painter, area, !button.text.isEmpty());
            Paint::icon(painter, area, button.icon, Theme::colors().SettingsFontColor);
            Paint::text(painter, area.adjusted(0, 0, -Theme::gap, 0), button.text, Theme::helpType.bold(),
                        Theme::colors().SettingsFontColor, Paint::right);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const std::vector<Button> shown = buttons();
        const int count = int(shown.size());
        (viewer.*shown[std::clamp(event->pos().x() * count / width(), 0, count - 1)].press)();
    }

    ImageViewer& viewer;
};

ImageViewer::ImageViewer(std::vector<Item> all, const Utilities::Path& first, bool videos, bool ShowingInternal)
    : items(std::move(all)), current(int(std::ranges::find(items, first, &Item::file) - items.begin())),
      ShowingInternal(ShowingInternal), view(new PictureView), controls(new Controls(*this)), ring(new BusyRing(this))
{
    body().addWidget(view, 1);
    body().addWidget(controls);
    if (videos) {
        video = new VideoPlayer(clock(), float(ECController::me().System().Volume()) / 100);
        video->setParent(this);
        connect(video, &VideoPlayer::frameReady, view, &PictureView::setPicture);
        connect(video, &VideoPlayer::changed, controls, qOverload<>(&QWidget::update));
    }
    Load();
}

void ImageViewer::refresh()
{
    setTitle(TranslateVideoName(Utilities::nameOf(CurrentFile())));
    SoftKey copy;
    SoftKey remove;
    if (!video)
        remove = {Aapp::Translate("Delete"), [this] { emit deleteRequested(CurrentFile()); }};
    if (!video && ShowingInternal && ECController::me().System().UsbAvailable())
        copy = {Aapp::Translate("Copy To USB"),
                [this] { ECController::me().Files().Processor().Export(CurrentFile(), true, false); }};
    setSoftKeys(copy, remove, {Aapp::Translate("Close Viewer"), [this] { Cleanup(); }});
    controls->update();
}

void ImageViewer::forget(const Utilities::Path& file)
{
    std::erase_if(items, [&](const Item& item) { return item.file == file; });
    current = std::min(current, int(items.size()) - 1);
    items.empty() ? Cleanup() : Load();
}

void ImageViewer::Move(int amount)
{
    if (!has(current + amount))
        return;
    current += amount;
    Load();
}

void ImageViewer::Load()
{
    view->setPicture(items[current].preview);
    view->resetZoom();
    video ? video->open(CurrentFile()) : void(loadPicture());
    refresh();
}

QCoro::Task<> ImageViewer::loadPicture()
{
    const QPointer self(this);
    const Utilities::Path file = CurrentFile();
    ring->show();
    const QImage picture = co_await decodePicture(file);
    if (!self || file != CurrentFile())
        co_return;
    view->setPicture(picture);
    ring->hide();
}

void ImageViewer::onLeft()
{
    video ? video->backward() : Cleanup();
}

void ImageViewer::onRight()
{
    if (video)
        video->forward();
}

void ImageViewer::onSelect()
{
    video ? video->togglePause() : view->toggleZoom(QRectF(view->rect()).center());
}

void ImageViewer::onEnd()
{
    if (video && video->isPlaying())
        video->togglePause();
}
