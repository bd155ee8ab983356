// Draws every icon of the program with QPainter and writes them as PNG files into the folder given on the
// command line. Each icon is a few plain shapes on a transparent background.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>
#include <QtMath>
#include <functional>

namespace {

// Black is a dark grey rather than pure black; these three colours are shared by many icons.
const QColor Black(40, 40, 40);
const QColor Gray(113, 116, 125);
const QColor White(255, 255, 255);

// main sets this before the first save, and every file is written into it.
QString g_folder;

// The picture with a palette of its own colours when it has at most 256 (nearly every one: a few shapes in one or
// two colours with smoothed edges), else a null image. It reads back to the very pixels of the full-colour file, in
// less than half the time.
QImage exactPalette(const QImage &image)
{
    // The colours as the file holds them (not premultiplied).
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // index maps each distinct ARGB value to its position in colours, so each pixel byte and its
    // colour table slot agree.
    QVector<QRgb> colours;
    QHash<QRgb, int> index;
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            auto it = index.constFind(line[x]);
            if (it == index.constEnd()) {
                // Meeting a 257th distinct colour gives up at once, and save then writes the
                // full-colour image.
                if (colours.size() == 256)
                    return QImage();
                it = index.insert(line[x], colours.size());
                colours.append(line[x]);
            }
            // The byte is the palette slot of this exact unpremultiplied colour, so nothing is
            // rounded.
            out[x] = uchar(*it);
        }
    }
    indexed.setColorTable(colours);
    return indexed;
}

void save(const QString &name, QSize size, const std::function<void(QPainter &)> &draw, qreal unit = 64)
{
    // Painting is done premultiplied; exactPalette converts back to plain ARGB before indexing.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Square icons are drawn on a 64 x 64 grid and scaled.
    if (unit > 0 && size.width() == size.height())
        p.scale(size.width() / unit, size.height() / unit);
    draw(p);
    p.end();
    const QImage palette = exactPalette(image);
    (palette.isNull() ? image : palette).save(QDir(g_folder).filePath(name + QStringLiteral(".png")));
}

QPen pen(const QColor &c, qreal w = 5)
{
    // Round caps and joins give the soft line ends every outline icon shares.
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void text(QPainter &p, const QRectF &r, const QString &t, const QColor &c, int pixelSize, bool bold = true)
{
    // The text is set bold by default and centred in r, so callers position it only through the
    // rectangle.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

void cross(QPainter &p, const QColor &c, qreal w)
{
    p.setPen(pen(c, w));
    // The two diagonals span 16 to 48 on the 64 grid, leaving a 16-unit margin on each side.
    p.drawLine(QPointF(16, 16), QPointF(48, 48));
    p.drawLine(QPointF(48, 16), QPointF(16, 48));
}

void gear(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // save and restore keep the translation and rotation from reaching the ring drawn after.
    p.save();
    p.translate(32, 32);
    // Eight teeth, one every 45 degrees, each 14 high and starting 28 from the centre.
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-5, -28, 10, 14), 2, 2);
        p.rotate(45);
    }
    p.restore();
    QPainterPath ring;
    ring.addEllipse(QPointF(32, 32), 18, 18);
    // QPainterPath fills by the odd-even rule by default, so the inner circle cuts a hole in the
    // ring.
    ring.addEllipse(QPointF(32, 32), 8, 8);
    p.drawPath(ring);
}

void triangle(QPainter &p, const QColor &c, qreal angle, QSize size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // This works in the pixel coordinates of size and is used with unit 0. It leaves the painter
    // translated and rotated, so it has to be the last thing drawn.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(angle);
    // At 24 x 24, s is 8.4, so the points are (-8.4, 4.2), (8.4, 4.2) and (0, -5.04). Angle 0
    // points up, and 90 points right.
    const qreal s = qMin(size.width(), size.height()) / 2.0 * 0.7;
    p.drawPolygon(QPolygonF({ QPointF(-s, s * 0.5), QPointF(s, s * 0.5), QPointF(0, -s * 0.6) }));
}

// The menu icons, drawn in one colour each.
const QList<QPair<QString, std::function<void(QPainter &, const QColor &)>>> &menuIcons()
{
    // Built once on first use; main saves each entry twice, as "_black" and "_gray".
    static const QList<QPair<QString, std::function<void(QPainter &, const QColor &)>>> icons = {
        { "about",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawEllipse(QPointF(32, 32), 24, 24);
                text(p, QRectF(0, 0, 64, 64), "i", c, 34);
            } },
        { "config", [](QPainter &p, const QColor &c) { gear(p, c); } },
        { "date",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawRoundedRect(QRectF(10, 14, 44, 40), 4, 4);
                p.drawLine(QPointF(10, 26), QPointF(54, 26));
                p.drawLine(QPointF(22, 8), QPointF(22, 18));
                p.drawLine(QPointF(42, 8), QPointF(42, 18));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                // Six squares in two rows of three, at x 17, 28 and 39 and y 32 and 42.
                for (int row = 0; row < 2; ++row)
                    for (int col = 0; col < 3; ++col)
                        p.drawRect(QRectF(17 + col * 11, 32 + row * 10, 7, 6));
            } },
        { "developer",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawPolyline(QPolygonF({ QPointF(22, 18), QPointF(8, 32), QPointF(22, 46) }));
                p.drawPolyline(QPolygonF({ QPointF(42, 18), QPointF(56, 32), QPointF(42, 46) }));
                p.drawLine(QPointF(36, 14), QPointF(28, 50));
            } },
        { "head",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawRoundedRect(QRectF(14, 8, 36, 32), 4, 4);
                p.drawRect(QRectF(22, 40, 20, 8));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                for (int i = 0; i < 3; ++i)
                    p.drawEllipse(QPointF(24 + i * 8, 56), 2.5, 2.5);
            } },
        { "language",
            [](QPainter &p, const QColor &c) {
                // A thinner pen, because the globe has more lines close together.
                p.setPen(pen(c, 4));
                p.drawEllipse(QPointF(32, 32), 24, 24);
                p.drawEllipse(QRectF(22, 8, 20, 48));
                p.drawLine(QPointF(8, 32), QPointF(56, 32));
                p.drawLine(QPointF(13, 20), QPointF(51, 20));
                p.drawLine(QPointF(13, 44), QPointF(51, 44));
            } },
        { "log",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawRoundedRect(QRectF(14, 8, 36, 48), 4, 4);
                for (int i = 0; i < 4; ++i)
                    p.drawLine(QPointF(22, 20 + i * 9), QPointF(42, 20 + i * 9));
            } },
        { "mode",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawLine(QPointF(10, 22), QPointF(50, 22));
                p.drawPolyline(QPolygonF({ QPointF(42, 14), QPointF(52, 22), QPointF(42, 30) }));
                p.drawLine(QPointF(14, 42), QPointF(54, 42));
                p.drawPolyline(QPolygonF({ QPointF(22, 34), QPointF(12, 42), QPointF(22, 50) }));
            } },
        { "network",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawRect(QRectF(24, 8, 16, 12));
                p.drawRect(QRectF(8, 44, 16, 12));
                p.drawRect(QRectF(40, 44, 16, 12));
                p.drawLine(QPointF(32, 20), QPointF(32, 32));
                p.drawLine(QPointF(16, 32), QPointF(48, 32));
                p.drawLine(QPointF(16, 32), QPointF(16, 44));
                p.drawLine(QPointF(48, 32), QPointF(48, 44));
            } },
        { "parameter",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                for (int i = 0; i < 3; ++i)
                    p.drawLine(QPointF(10, 16 + i * 16), QPointF(54, 16 + i * 16));
                p.setBrush(c);
                p.drawEllipse(QPointF(22, 16), 5, 5);
                p.drawEllipse(QPointF(42, 32), 5, 5);
                p.drawEllipse(QPointF(28, 48), 5, 5);
            } },
        { "password",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                // Arc angles are in sixteenths of a degree; 0 to 180 degrees is the upper half,
                // the shackle.
                p.drawArc(QRectF(20, 8, 24, 28), 0, 180 * 16);
                p.drawLine(QPointF(20, 22), QPointF(20, 28));
                p.drawLine(QPointF(44, 22), QPointF(44, 28));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawRoundedRect(QRectF(12, 28, 40, 28), 4, 4);
                // The keyhole is white in both colour variants.
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(32, 40), 4, 4);
            } },
        { "printAdvance",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                for (int i = 0; i < 3; ++i)
                    p.drawLine(QPointF(16 + i * 16, 10), QPointF(16 + i * 16, 54));
                p.setBrush(c);
                p.drawRect(QRectF(10, 34, 12, 8));
                p.drawRect(QRectF(26, 16, 12, 8));
                p.drawRect(QRectF(42, 40, 12, 8));
            } },
        { "serialport",
            [](QPainter &p, const QColor &c) {
                p.setPen(pen(c));
                p.drawPolygon(QPolygonF({ QPointF(8, 20), QPointF(56, 20), QPointF(48, 46), QPointF(16, 46) }));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                for (int i = 0; i < 4; ++i)
                    p.drawEllipse(QPointF(20 + i * 8, 29), 2.5, 2.5);
                for (int i = 0; i < 3; ++i)
                    p.drawEllipse(QPointF(24 + i * 8, 38), 2.5, 2.5);
            } },
    };
    return icons;
}

// A print direction shown as the letter "F" turned as the print turns it, with an arrow for the travel. The letter
// has no axis of symmetry, so each of the four turns looks different.
void direction(QPainter &p, const QColor &c, bool mirrored, bool upsideDown)
{
    p.setPen(pen(c, 4));
    // Pixel coordinates of the 50 x 88 image: the arrow runs along the bottom under the letter.
    p.drawLine(QPointF(8, 76), QPointF(42, 76));
    p.drawPolyline(QPolygonF({ QPointF(34, 70), QPointF(42, 76), QPointF(34, 82) }));
    p.save();
    p.translate(25, 34);
    // The letter's rectangle is centred on the origin, so mirroring or flipping turns it in place.
    p.scale(mirrored ? -1 : 1, upsideDown ? -1 : 1);
    text(p, QRectF(-25, -30, 50, 60), "F", c, 48);
    p.restore();
}

// An arrow from the centre towards angle 0 = up, drawn on the 64 grid.
void padArrow(QPainter &p, const QColor &c, qreal angle)
{
    p.save();
    p.translate(32, 32);
    // Qt rotates clockwise on screen, so 90 gives an arrow pointing right and 180 one pointing
    // down.
    p.rotate(angle);
    p.setPen(pen(c, 6));
    p.drawLine(QPointF(0, 22), QPointF(0, -20));
    p.drawPolyline(QPolygonF({ QPointF(-14, -6), QPointF(0, -20), QPointF(14, -6) }));
    p.restore();
}

// A circular arrow: clockwise (turning right) or counter-clockwise. Unmirrored, the arc runs from its head at the
// upper left round the right side, so the head points counter-clockwise.
void turn(QPainter &p, const QColor &c, bool clockwise)
{
    p.save();
    // Turning clockwise is the same drawing flipped across the vertical middle of the 64 grid.
    if (clockwise) {
        p.translate(64, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(c, 5));
    // The arc starts at 120 degrees and sweeps 300 degrees clockwise, since a negative span runs
    // clockwise.
    p.drawArc(QRectF(12, 12, 40, 40), 120 * 16, -300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({ QPointF(14, 6), QPointF(26, 20), QPointF(8, 24) }));
    p.restore();
}

// A "T" between two arrows that point out (wider, taller) along the given axis.
void stretch(QPainter &p, const QColor &c, bool horizontal)
{
    p.save();
    if (!horizontal) {
        // Rotating about the centre (32, 32) needs a translate there and back around the rotation.
        p.translate(32, 32);
        p.rotate(90);
        p.translate(-32, -32);
    }
    p.setPen(pen(c, 4));
    p.drawLine(QPointF(6, 32), QPointF(58, 32));
    p.drawPolyline(QPolygonF({ QPointF(14, 24), QPointF(6, 32), QPointF(14, 40) }));
    p.drawPolyline(QPolygonF({ QPointF(50, 24), QPointF(58, 32), QPointF(50, 40) }));
    p.restore();
    // The letter is drawn after restore, so it is never rotated: it sits above the arrows when
    // horizontal and to their left when vertical.
    text(p, horizontal ? QRectF(16, 0, 32, 28) : QRectF(0, 16, 28, 32), "T", c, 24);
}

// Two stacked sheets; the upper one filled when the top layer is meant.
void layers(QPainter &p, const QColor &c, bool upper)
{
    p.setPen(pen(c, 4));
    const QPolygonF top({ QPointF(32, 8), QPointF(56, 22), QPointF(32, 36), QPointF(8, 22) });
    const QPolygonF bottom = top.translated(0, 18);
    // The bottom sheet is drawn first so the top one covers it. Only the chosen sheet is filled,
    // and the top is white when unfilled so the bottom outline does not show through.
    p.setBrush(upper ? Qt::NoBrush : QBrush(c));
    p.drawPolygon(bottom);
    p.setBrush(upper ? QBrush(c) : QBrush(Qt::white));
    p.drawPolygon(top);
}

// The refresh sign: an open circle with an arrow head.
void refreshSign(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 5));
    // The arc starts at 60 degrees and sweeps 290 degrees, leaving a gap at the top for the arrow
    // head.
    p.drawArc(QRectF(12, 12, 40, 40), 60 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({ QPointF(36, 4), QPointF(50, 14), QPointF(34, 22) }));
}

// A magnifier with a plus or a minus.
void zoom(QPainter &p, const QColor &c, bool in)
{
    p.setPen(pen(c, 5));
    p.drawEllipse(QPointF(27, 27), 17, 17);
    p.drawLine(QPointF(40, 40), QPointF(56, 56));
    p.drawLine(QPointF(19, 27), QPointF(35, 27));
    // The horizontal bar makes the minus; the plus adds a vertical bar.
    if (in)
        p.drawLine(QPointF(27, 19), QPointF(27, 35));
}

// A waste bin.
void bin(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 4));
    p.drawLine(QPointF(10, 16), QPointF(54, 16));
    p.drawLine(QPointF(26, 16), QPointF(26, 10));
    p.drawLine(QPointF(26, 10), QPointF(38, 10));
    p.drawLine(QPointF(38, 10), QPointF(38, 16));
    p.drawPolygon(QPolygonF({ QPointF(16, 20), QPointF(48, 20), QPointF(45, 56), QPointF(19, 56) }));
    p.drawLine(QPointF(27, 28), QPointF(27, 48));
    p.drawLine(QPointF(37, 28), QPointF(37, 48));
}

// The item kinds of the label editor, as on its item buttons.
void itemIcons(const QSize &icon)
{
    // All six item icons share this blue.
    const QColor blue(50, 101, 254);
    save("text", icon, [&](QPainter &p) {
        p.setPen(pen(blue, 4));
        p.drawRoundedRect(QRectF(6, 6, 52, 52), 8, 8);
        text(p, QRectF(6, 6, 52, 52), "T", blue, 36);
    });
    save("time", icon, [&](QPainter &p) {
        p.setPen(pen(blue, 4));
        p.drawEllipse(QPointF(32, 32), 25, 25);
        p.drawLine(QPointF(32, 32), QPointF(32, 16));
        p.drawLine(QPointF(32, 32), QPointF(44, 38));
    });
    save("serialNum", icon, [&](QPainter &p) {
        p.setPen(pen(blue, 4));
        p.drawRoundedRect(QRectF(4, 14, 56, 36), 6, 6);
        text(p, QRectF(4, 14, 56, 36), "001", blue, 20);
    });
    save("image", icon, [&](QPainter &p) {
        p.setPen(pen(blue, 4));
        p.drawRoundedRect(QRectF(6, 10, 52, 44), 6, 6);
        p.drawPolyline(
            QPolygonF({ QPointF(10, 48), QPointF(26, 30), QPointF(36, 40), QPointF(44, 32), QPointF(56, 46) }));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(QPointF(44, 20), 5, 5);
    });
    save("barcode", icon, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // The eleven bars and 2-unit gaps start at x 6; the last bar ends at 63, just inside the
        // 64 grid.
        const qreal widths[] = { 3, 2, 5, 2, 3, 6, 2, 4, 2, 3, 5 };
        qreal x = 6;
        for (int i = 0; i < 11; ++i) {
            p.drawRect(QRectF(x, 10, widths[i], 44));
            x += widths[i] + 2;
        }
    });
    save("shift_code", icon, [&](QPainter &p) {
        p.setPen(pen(blue, 4));
        p.drawRoundedRect(QRectF(6, 10, 52, 44), 6, 6);
        p.drawLine(QPointF(6, 24), QPointF(58, 24));
        text(p, QRectF(6, 24, 52, 30), "A/B", blue, 18);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // A QGuiApplication has to exist before fonts are used for text in QPainter.
    QGuiApplication app(argc, argv);
    // Without an argument, the icons go into "image" in the working folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("image");
    QDir().mkpath(g_folder);
    const QSize icon(64, 64);

    // The message window shows its close button at 28 x 28.
    save("msgClose", QSize(28, 28), [](QPainter &p) { cross(p, White, 5); });
    save("close", icon, [](QPainter &p) { cross(p, Black, 6); });
    for (const auto &entry : menuIcons()) {
        // The lambdas capture entry by reference; save calls draw before it returns, so the
        // reference is still valid.
        save(entry.first + "_black", icon, [&](QPainter &p) { entry.second(p, Black); });
        save(entry.first + "_gray", icon, [&](QPainter &p) { entry.second(p, Gray); });
    }

    const QSize arrow(24, 24);
    // Unit 0 keeps the painter unscaled, so triangle works in the 24 x 24 pixels.
    save(
        "arrow-up-filling", arrow, [&](QPainter &p) { triangle(p, Gray, 0, arrow); }, 0);
    save(
        "arrow-right-filling", arrow, [&](QPainter &p) { triangle(p, Gray, 90, arrow); }, 0);
    save(
        "arrow-down-filling", arrow, [&](QPainter &p) { triangle(p, Gray, 180, arrow); }, 0);
    save(
        "arrow-left-filling", arrow, [&](QPainter &p) { triangle(p, Gray, 270, arrow); }, 0);
    save(
        "down_arrow", arrow, [&](QPainter &p) { triangle(p, Black, 180, arrow); }, 0);
    // Not square, so it is drawn in pixels and fills the whole 50 x 40 image.
    save("dropDownArrowPress", QSize(50, 40), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(180, 192, 204));
        p.drawRoundedRect(QRectF(0, 0, 50, 40), 5, 5);
    });

    const QSize toggle(80, 40);
    // The knob sits on the right when checked and on the left when unchecked.
    save("checked", toggle, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 101, 254));
        p.drawRoundedRect(QRectF(4, 6, 72, 28), 14, 14);
        p.setBrush(White);
        p.drawEllipse(QPointF(62, 20), 11, 11);
    });
    save("unchecked", toggle, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 190, 190));
        p.drawRoundedRect(QRectF(4, 6, 72, 28), 14, 14);
        p.setBrush(White);
        p.drawEllipse(QPointF(18, 20), 11, 11);
    });
    const QSize radio(22, 22);
    // Unit 0 keeps this square icon in pixels, so (11, 11) is its centre.
    save(
        "radiochecked", radio,
        [](QPainter &p) {
            p.setPen(QPen(White, 2));
            p.drawEllipse(QPointF(11, 11), 9, 9);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(50, 101, 254));
            p.drawEllipse(QPointF(11, 11), 5, 5);
        },
        0);
    save(
        "radiounchecked", radio,
        [](QPainter &p) {
            p.setPen(QPen(White, 2));
            p.drawEllipse(QPointF(11, 11), 9, 9);
        },
        0);
    // Drawn in the 40 x 40 pixels, since unit is 0.
    save(
        "plus", QSize(40, 40),
        [](QPainter &p) {
            p.setPen(pen(Black, 4));
            p.drawLine(QPointF(10, 20), QPointF(30, 20));
            p.drawLine(QPointF(20, 10), QPointF(20, 30));
        },
        0);
    save(
        "minus", QSize(40, 40),
        [](QPainter &p) {
            p.setPen(pen(Black, 4));
            p.drawLine(QPointF(10, 20), QPointF(30, 20));
        },
        0);

    // The main window shows these at 32 x 32: they are drawn at that size.
    const QSize mainButton(32, 32);
    // Drawn on the 64 grid and halved to 32 x 32.
    save("edit", mainButton, [](QPainter &p) {
        p.setPen(pen(Black));
        p.drawPolygon(
            QPolygonF({ QPointF(12, 52), QPointF(14, 40), QPointF(42, 12), QPointF(52, 22), QPointF(24, 50) }));
        p.drawLine(QPointF(36, 18), QPointF(46, 28));
    });
    save("loadFile", mainButton, [](QPainter &p) {
        p.setPen(pen(Black));
        p.drawPolygon(QPolygonF(
            { QPointF(8, 16), QPointF(24, 16), QPointF(30, 22), QPointF(56, 22), QPointF(56, 52), QPointF(8, 52) }));
        p.drawLine(QPointF(32, 28), QPointF(32, 46));
        p.drawPolyline(QPolygonF({ QPointF(24, 38), QPointF(32, 46), QPointF(40, 38) }));
    });
    save("set", mainButton, [](QPainter &p) { gear(p, Black); });
    save("counter", mainButton, [](QPainter &p) {
        p.setPen(pen(Black, 4));
        p.drawRoundedRect(QRectF(6, 14, 52, 36), 6, 6);
        text(p, QRectF(6, 14, 52, 36), "123", Black, 20);
    });
    save("login", mainButton, [](QPainter &p) {
        p.setPen(pen(Black));
        p.drawEllipse(QPointF(32, 22), 11, 11);
        p.drawArc(QRectF(12, 38, 40, 36), 0, 180 * 16);
    });
    save("help", icon, [](QPainter &p) {
        p.setPen(pen(Black));
        p.drawEllipse(QPointF(32, 32), 24, 24);
        text(p, QRectF(0, 0, 64, 64), "?", Black, 34);
    });

    // The main window's status strip is at most 40 high and its title bar 50: their icons are drawn at those sizes.
    const QSize strip(40, 40);
    const QSize title(50, 50);
    // The square strip size scales the 64 grid by 0.625.
    save("bulk", strip, [](QPainter &p) {
        p.setPen(pen(White, 4));
        p.drawRoundedRect(QRectF(14, 18, 36, 40), 6, 6);
        p.drawRect(QRectF(24, 8, 16, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 160, 255));
        p.drawRect(QRectF(18, 34, 28, 20));
    });
    save("online", strip, [](QPainter &p) {
        p.setPen(pen(QColor(11, 224, 80), 6));
        p.drawArc(QRectF(8, 14, 48, 48), 45 * 16, 90 * 16);
        p.drawArc(QRectF(18, 24, 28, 28), 45 * 16, 90 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(11, 224, 80));
        p.drawEllipse(QPointF(32, 46), 5, 5);
    });
    // One shape saved in two colours, white and red.
    for (const auto &speed : { qMakePair(QStringLiteral("speed_white"), White),
             qMakePair(QStringLiteral("speed_red"), QColor(250, 16, 81)) }) {
        save(speed.first, strip, [&](QPainter &p) {
            p.setPen(pen(speed.second));
            p.drawArc(QRectF(8, 12, 48, 48), 0, 180 * 16);
            p.drawLine(QPointF(32, 36), QPointF(46, 22));
            p.drawLine(QPointF(8, 36), QPointF(56, 36));
        });
    }
    const QColor levelColors[] = { QColor(200, 200, 200), QColor(80, 160, 255), QColor(255, 200, 0) };
    for (int level = 0; level < 3; ++level) {
        // The files are lv0, lv1 and lv2, each with its own fill colour and its digit.
        save(QStringLiteral("lv%1").arg(level), strip, [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(levelColors[level]);
            p.drawPolygon(QPolygonF({ QPointF(32, 6), QPointF(54, 14), QPointF(50, 40), QPointF(32, 58),
                QPointF(14, 40), QPointF(10, 14) }));
            text(p, QRectF(0, 4, 64, 50), QString::number(level), Black, 28);
        });
    }

    save("tittle_file", title, [](QPainter &p) {
        p.setPen(pen(White));
        p.drawPolygon(QPolygonF({ QPointF(14, 8), QPointF(38, 8), QPointF(50, 20), QPointF(50, 56), QPointF(14, 56) }));
        p.drawLine(QPointF(22, 32), QPointF(42, 32));
        p.drawLine(QPointF(22, 42), QPointF(42, 42));
    });
    save("tittle_print", title, [](QPainter &p) {
        p.setPen(pen(White));
        p.drawEllipse(QPointF(32, 32), 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(White);
        p.drawPolygon(QPolygonF({ QPointF(26, 20), QPointF(46, 32), QPointF(26, 44) }));
    });
    save("tittle_stop", title, [](QPainter &p) {
        p.setPen(pen(White));
        p.drawEllipse(QPointF(32, 32), 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(White);
        p.drawRect(QRectF(22, 22, 20, 20));
    });
    // Not square, so the path is in pixels: a rounded upper-left corner drawn by quadTo, and a
    // slanted right edge from (600, 0) to (640, 50).
    const QSize bar(640, 50);
    for (const auto &title : { qMakePair(QStringLiteral("tittle_red"), QColor(220, 40, 60)),
             qMakePair(QStringLiteral("tittle_orange"), QColor(240, 150, 0)),
             qMakePair(QStringLiteral("tittle_green"), QColor(0, 160, 70)) }) {
        save(title.first, bar, [&](QPainter &p) {
            QPainterPath path;
            path.moveTo(0, 50);
            path.lineTo(0, 20);
            path.quadTo(0, 0, 20, 0);
            path.lineTo(600, 0);
            path.lineTo(640, 50);
            path.closeSubpath();
            p.fillPath(path, title.second);
        });
    }
    const QSize cartridge(40, 60);
    // The files are cartridge1_darkblack to cartridge4_darkblack, differing only in the number.
    for (int head = 1; head <= 4; ++head) {
        save(QStringLiteral("cartridge%1_darkblack").arg(head), cartridge, [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 30, 30));
            p.drawRoundedRect(QRectF(4, 4, 32, 44), 4, 4);
            p.drawRect(QRectF(12, 48, 16, 8));
            text(p, QRectF(4, 4, 32, 44), QString::number(head), White, 22);
        });
    }

    const QSize dir(50, 88);
    const struct
    {
        const char *name;
        bool mirrored;
        bool upsideDown;
    } directions[] = { { "forward", false, false }, { "reverse", true, false }, { "inverse", false, true },
        { "revAndInv", true, true } };
    // The four combinations of mirroring and flipping, each saved in black and white.
    for (const auto &d : directions) {
        save(QString::fromLatin1(d.name) + "_black", dir,
            [&](QPainter &p) { direction(p, Black, d.mirrored, d.upsideDown); });
        save(QString::fromLatin1(d.name) + "_white", dir,
            [&](QPainter &p) { direction(p, White, d.mirrored, d.upsideDown); });
    }
    // The label editor: item buttons, function buttons, the arrow pad and the panels' buttons.
    itemIcons(icon);
    save("refresh", icon, [](QPainter &p) { refreshSign(p, Black); });
    save("zoom_in", icon, [](QPainter &p) { zoom(p, Black, true); });
    save("zoom_out", icon, [](QPainter &p) { zoom(p, Black, false); });
    save("upLayer", icon, [](QPainter &p) { layers(p, Black, true); });
    save("downLayer", icon, [](QPainter &p) { layers(p, Black, false); });
    save("delete", icon, [](QPainter &p) { bin(p, Black); });
    save("arrowUp", icon, [](QPainter &p) { padArrow(p, Black, 0); });
    save("arrowRight", icon, [](QPainter &p) { padArrow(p, Black, 90); });
    save("arrowDown", icon, [](QPainter &p) { padArrow(p, Black, 180); });
    save("arrowLeft", icon, [](QPainter &p) { padArrow(p, Black, 270); });
    // Four diagonal arrows with heads at the outer end point outward.
    save("makeBigger", icon, [](QPainter &p) {
        p.setPen(pen(Black, 4));
        p.drawRect(QRectF(24, 24, 16, 16));
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(45 + i * 90);
            p.drawLine(QPointF(0, -14), QPointF(0, -28));
            p.drawPolyline(QPolygonF({ QPointF(-6, -22), QPointF(0, -28), QPointF(6, -22) }));
            p.restore();
        }
    });
    save("makeSmaller", icon, [](QPainter &p) {
        p.setPen(pen(Black, 4));
        p.drawRect(QRectF(24, 24, 16, 16));
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(45 + i * 90);
            p.drawLine(QPointF(0, -16), QPointF(0, -28));
            // Here the heads are at the inner end, so the arrows point inward.
            p.drawPolyline(QPolygonF({ QPointF(-6, -22), QPointF(0, -16), QPointF(6, -22) }));
            p.restore();
        }
    });
    save("turnLeft", icon, [](QPainter &p) { turn(p, Black, false); });
    save("turnRight", icon, [](QPainter &p) { turn(p, Black, true); });
    save("text_width", icon, [](QPainter &p) { stretch(p, Black, true); });
    save("text_height", icon, [](QPainter &p) { stretch(p, Black, false); });
    // The same drawing as turnRight.
    save("reset", icon, [](QPainter &p) { turn(p, Black, true); });
    save("shift_add", icon, [](QPainter &p) {
        p.setPen(pen(Black, 6));
        p.drawLine(QPointF(12, 32), QPointF(52, 32));
        p.drawLine(QPointF(32, 12), QPointF(32, 52));
    });
    // shift_delete, shift_refresh, up and down reuse the drawings of delete, refresh, arrowUp and
    // arrowDown.
    save("shift_delete", icon, [](QPainter &p) { bin(p, Black); });
    save("shift_refresh", icon, [](QPainter &p) { refreshSign(p, Black); });
    save("up", icon, [](QPainter &p) { padArrow(p, Black, 0); });
    save("down", icon, [](QPainter &p) { padArrow(p, Black, 180); });
    // Returns 0 whether or not each PNG was saved.
    return 0;
}
