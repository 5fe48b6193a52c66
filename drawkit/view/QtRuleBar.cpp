/*
 * Draws a ruler for a view. The view sets the scene range the ruler covers; each paint fills the
 * face, draws the border on the inner edge, draws ticks at several subdivision levels with labels
 * on the coarsest, and draws a line at the pointer. The label step is the first entry of the step
 * table whose on-screen spacing exceeds twice the label size. The subdivision table splits that
 * step into finer ticks, each level drawn only when its ticks are more than 5 pixels apart.
 */
#include "QtRuleBar.h"

#include <QPainter>

#include <cmath>

namespace {

const double kScaleSteps[] = { 1, 2, 5, 10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000 };
const int kSubdivisions[] = { 1, 5, 10, 50, 100 };
const int kThickness = 16;
const int kSmallestSpacing = 5;

} // namespace

QtRuleBar::QtRuleBar(Qt::Orientation orientation, QGraphicsView*, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    QFont face = font();
    face.setBold(false);
    // A fixed 10-pixel font, so the label size does not follow the system font.
    face.setPixelSize(10);
    setFont(face);
}

void QtRuleBar::setScaleRange(double start, double end, double span)
{
    m_start = start;
    m_end = end;
    m_span = span;
}

void QtRuleBar::setCursorPos(const QPoint& pos)
{
    m_cursorPos = pos;
    // Repaints so that the pointer line follows the mouse.
    update();
}

QString QtRuleBar::labelText(double value)
{
    const int whole = static_cast<int>(value);
    // Example: 3000 gives "3k" and -5000 gives "-5k", while 1000 and 2500 stay as they are. The
    // value is truncated first, so 2999.9 shows as 2999.
    if (std::abs(whole) >= 2000 && whole % 1000 == 0)
        return QString::asprintf("%dk", whole / 1000);
    return QString::asprintf("%d", whole);
}

void QtRuleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, m_faceColour);
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    else
        painter.drawLine(r.topRight(), r.bottomRight());
    drawTicks(&painter);
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(m_cursorPos.x(), 0, m_cursorPos.x(), kThickness);
    else
        painter.drawLine(0, m_cursorPos.y(), kThickness, m_cursorPos.y());
}

void QtRuleBar::drawTicks(QPainter* painter)
{
    // An empty range would divide by zero below.
    if (m_end - m_start == 0)
        return;
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    // Pixels per scene unit, negative when the range runs backwards.
    const double increment = length / (m_end - m_start);
    const int digitHeight = QFontMetrics(font()).height();
    // The estimated label size is the span's digit count times the font height, plus one: a span
    // of 480 gives 3 heights + 1.
    const int textSize = QString::asprintf("%d", static_cast<int>(std::ceil(m_span))).size() * digitHeight + 1;
    // The first step whose labels do not crowd; the largest when none fits.
    double scale = kScaleSteps[std::size(kScaleSteps) - 1];
    for (double step : kScaleSteps) {
        // Example: at 0.5 pixels per unit with a textSize of 40, a step must cover more than 160
        // units, which picks 250.
        if (std::abs(increment) * step > 2 * textSize) {
            scale = step;
            break;
        }
    }
    int tickLength = 0;
    // Runs from the finest level (scale/100) to the coarsest (scale itself), so that each coarser
    // level is drawn after and longer than the finer ones.
    for (int i = 4; i >= 0; --i) {
        double step = scale / kSubdivisions[i];
        // With a scale of 2, the level that would step by 0.4 steps by 1 instead.
        if (scale == kScaleSteps[1] && kSubdivisions[i] == kSubdivisions[1])
            step = 1;
        if (std::abs(increment) * step <= kSmallestSpacing)
            continue;
        // The ideal lengths are 15 for the label level and 7, 4, 3 and 2 below it; the max keeps
        // each drawn level at least one pixel longer than the one drawn before it.
        const int ideal = kThickness / (i + 1) - 1;
        tickLength = std::max(tickLength + 1, ideal);
        // The range is rounded out to whole steps so that ticks reach both ends, even when start
        // exceeds end.
        const double first = std::floor(std::min(m_start, m_end) / step) * step;
        const double last = std::ceil(std::max(m_start, m_end) / step) * step;
        // The pixel spacing of the label-level ticks, which decides how many of them get labels.
        const double spacing = std::abs(increment * scale);
        int count = 0;
        for (double v = first; v <= last; v += step, ++count) {
            const int pos = qRound((v - m_start) * increment + 1e-12);
            if (horizontal)
                painter->drawLine(pos, kThickness - tickLength, pos, kThickness - 1);
            else
                painter->drawLine(kThickness - tickLength, pos, kThickness - 1, pos);
            if (i != 0)
                continue;
            const bool zero = v == 0;
            // Every tick is labelled when the labelled ticks are more than 6 font heights apart,
            // every second when more than 3, otherwise every fourth; zero always gets a label.
            // count runs from the first tick, not from zero.
            const bool labelled = (spacing > 6 * digitHeight || count % 2 == 0 || zero)
                && (spacing > 3 * digitHeight || count % 4 == 0 || zero);
            if (!labelled)
                continue;
            const QString text = labelText(v);
            const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
            if (horizontal) {
                painter->drawText(QRect(pos + 2, 0, textWidth, kThickness), Qt::AlignLeft | Qt::AlignTop, text);
            } else {
                painter->save();
                // A vertical label is rotated a quarter turn about its centre and placed just past
                // its tick.
                painter->translate(4, pos + 2 + textWidth / 2);
                painter->rotate(90);
                painter->drawText(QRect(-textWidth / 2, -8, textWidth, kThickness), Qt::AlignRight, text);
                painter->restore();
            }
        }
    }
}
