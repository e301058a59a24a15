#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Model/Display/CscanView.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"
#include "Tarvik/Displays/Render/ColorScale.h"
#include "Tarvik/Displays/Render/DepthCanvas.h"
#include "Tarvik/Displays/Render/MapLines.h"

/// Draws a map as a lit surface whose height and colour are the signal.
class DirectCscan {
public:
    struct Scene {
        QSize size;
        RingView<float> scans; ///< Fewer than two scans or coils give an empty picture.
        int start_coil = 0, stop_coil = 0;
        RingView<float> sliver; ///< A weld probe's two cross coils, drawn as a band beside the array.
        CscanView view;
        bool plot_left_right = false, plot_reverse_coils = false;
        double aspect_ratio = 0; ///< Width over length; 0 when unknown.
        CscanDisplayMode mode = CscanDisplayMode::Normal;
        bool show_hidden = false;
        Rgb background, lineColor;
    };

    void setData(const Scene& scene, const ColorScale& colors);
    [[nodiscard]] const QImage& image() const { return picture.image(); }

    // Places in the picture. `age` runs from the newest scan, 0, to the oldest, 1, and `across` likewise from the first
    // coil shown to the last.
    [[nodiscard]] QPointF pixel(double age, double across, float value = 0) const;
    /// For the labels of the two scales, just outside the edges that face the viewer.
    [[nodiscard]] QPointF getAxTickPoint(double age) const;
    [[nodiscard]] QPointF getTransTickPoint(double across) const;

private:
    /// A grid of the surface: a row for each line of scans, oldest first.
    struct Sheet {
        int rows = 0, columns = 0;
        std::vector<Vertex> vertices;
        MapBlocks blocks;

        [[nodiscard]] Vertex& at(int row, int column) { return vertices[row * columns + column]; }
        [[nodiscard]] const Vertex& at(int row, int column) const { return vertices[row * columns + column]; }
    };

    void aim(const Scene& scene);
    [[nodiscard]] Vertex project(float age, float across, float value) const;
    void buildSheet(Sheet& sheet, const RingView<float>& scans, Base::Section coils, float firstAcross,
                    float lastAcross);
    static void illuminate(Sheet& sheet);
    void drawLines(DepthCanvas& canvas, const Sheet& sheet, const Scene& scene, const ColorScale& colors) const;
    [[nodiscard]] QPointF beyond(QPointF edge, QPointF opposite) const;

    PixelBuffer picture;
    std::vector<float> depths;
    std::array<Sheet, 2> sheets;
    std::array<std::vector<float>, Base::WorkerPool::workers> lineValues;
    /// The projection: the middle of the map, and where a unit of age, width and value lead from there.
    Vertex centre, perAge, perAcross, perValue;
};
