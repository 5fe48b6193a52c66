// vornvms-artwork: turns the project's SVG drawings into the PNG pictures the
// client loads, at the size its widgets show them.
//
//   vornvms-artwork SVG WIDTH HEIGHT OUT.png
//   vornvms-artwork --frames N SVG WIDTH HEIGHT OUTPREFIX
//
// With --frames it writes N pictures OUTPREFIX_00.png .. each turned a further
// 360/N degrees about the centre: the frames of a spinner animation.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "vornvms-artwork: %s\n", qPrintable(message));
    return 1;
}

QImage render(QSvgRenderer& svg, const QSize& size, qreal degrees)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-size.width() / 2.0, -size.height() / 2.0);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    // Runs inside the build, where no display exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    int frames = 0;
    if (args.size() == 6 && args.first() == QLatin1String("--frames")) {
        frames = args.at(1).toInt();
        args = args.mid(2);
        if (frames < 1)
            return fail(QStringLiteral("--frames needs a positive count"));
    }
    if (args.size() != 4)
        return fail(QStringLiteral("usage: vornvms-artwork [--frames N] SVG WIDTH HEIGHT OUT"));

    QSvgRenderer svg(args.at(0));
    if (!svg.isValid())
        return fail(QStringLiteral("cannot read %1").arg(args.at(0)));
    const QSize size(args.at(1).toInt(), args.at(2).toInt());
    if (size.isEmpty())
        return fail(QStringLiteral("bad size %1x%2").arg(args.at(1), args.at(2)));

    if (frames == 0)
        return render(svg, size, 0).save(args.at(3), "PNG") ? 0 : fail(QStringLiteral("cannot write ") + args.at(3));
    for (int i = 0; i < frames; ++i) {
        const QString path = QStringLiteral("%1_%2.png").arg(args.at(3)).arg(i, 2, 10, QLatin1Char('0'));
        if (!render(svg, size, 360.0 * i / frames).save(path, "PNG"))
            return fail(QStringLiteral("cannot write ") + path);
    }
    return 0;
}
