/*
 * Decides once per process whether video paints with OpenGL, then on each paint draws the link's
 * front picture. YUV 4:2:0 frames go up as three luminance textures, one per plane, and the
 * fragment shader converts them inside the fitted viewport; other pictures arrive as RGB images
 * and are drawn with QPainter. initializeGL creates the program and textures that paintGL and
 * uploadPlane use, and uploadPlane reallocates texture storage only when a plane's size changes.
 */
#include "GlVideoView.h"

#include "SurfaceLink.h"
#include "VideoSurface.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>

namespace vnmedia {

namespace {

const char* const kVertexShader = R"(
attribute vec2 position;
varying vec2 texCoord;
void main() {
    texCoord = vec2((position.x + 1.0) * 0.5, (1.0 - position.y) * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
})";

// BT.601; limited range unless the frame says full.
const char* const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 texCoord;
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
uniform float fullRange;
void main() {
    float y = texture2D(planeY, texCoord).r;
    float u = texture2D(planeU, texCoord).r - 0.5;
    float v = texture2D(planeV, texCoord).r - 0.5;
    if (fullRange < 0.5) {
        y = (y - 16.0 / 255.0) * (255.0 / 219.0);
        u = u * (255.0 / 224.0);
        v = v * (255.0 / 224.0);
    }
    gl_FragColor = vec4(y + 1.402 * v, y - 0.344136 * u - 0.714136 * v, y + 1.772 * u, 1.0);
})";

// True when no context can be made current, so wanted() declines OpenGL.
bool softwareRenderer()
{
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return true; // no usable OpenGL at all
    const QByteArray renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    context.doneCurrent();
    return renderer.contains("llvmpipe") || renderer.contains("softpipe") || renderer.contains("Software");
}

} // namespace

bool GlVideoView::wanted()
{
    // Evaluated on the first call only; later changes to the variable or platform are not seen.
    static const bool decided = [] {
        const QByteArray choice = qgetenv("VORNVMS_VIDEO_GL");
        if (choice == "0")
            return false;
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return false;
        if (choice == "1") {
            QOpenGLContext probe;
            // With "1" a context that can be created is enough, software renderer or not.
            return probe.create();
        }
        // A software renderer converts on the processor anyway, and slower than swscale.
        return !softwareRenderer();
    }();
    return decided;
}

GlVideoView::GlVideoView(std::shared_ptr<SurfaceLink> link, std::function<void()> painted, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_link(std::move(link))
    , m_painted(std::move(painted))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

GlVideoView::~GlVideoView()
{
    // A zero first name means initializeGL never ran; deleting needs the widget's context current.
    if (!m_textures[0])
        return;
    makeCurrent();
    glDeleteTextures(3, m_textures);
    doneCurrent();
}

void GlVideoView::initializeGL()
{
    initializeOpenGLFunctions();
    m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    // Bound before linking so attribute array 0 in paintGL feeds position.
    m_program.bindAttributeLocation("position", 0);
    m_program.link();
    glGenTextures(3, m_textures);
    for (GLuint texture : m_textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

void GlVideoView::uploadPlane(int index, const uint8_t* data, int stride, int width, int height)
{
    glActiveTexture(GL_TEXTURE0 + GLenum(index));
    glBindTexture(GL_TEXTURE_2D, m_textures[index]);
    // Alignment 1 because plane rows of odd width are not multiples of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool es = context()->isOpenGLES();
    // OpenGL ES 2 has no GL_UNPACK_ROW_LENGTH, so padded rows are packed tightly first: width 360,
    // stride 384 copies 360 bytes per row. Desktop GL skips the padding itself.
    if (stride != width && es) {
        m_repack.resize(width * height);
        for (int row = 0; row < height; ++row)
            memcpy(m_repack.data() + row * width, data + row * stride, size_t(width));
        data = reinterpret_cast<const uint8_t*>(m_repack.constData());
    } else if (!es) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
    }
    // Luminance works on every OpenGL the widget may get, desktop or ES 2.
    if (m_planeSizes[index] != QSize(width, height)) {
        m_planeSizes[index] = QSize(width, height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
    }
    // Row length reset so later uploads in this context read tightly packed rows.
    if (!es)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlVideoView::paintGL()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Stays black until the first picture arrives.
    if (!m_hasPicture)
        return;
    const Picture& picture = m_link->front();
    const AVFrame* frame = picture.planes;
    const QSize source = frame ? QSize(frame->width, frame->height) : picture.image.size();
    if (source.isEmpty())
        return;
    const QRect target = VideoSurface::placed(source, size());
    if (frame) {
        const qreal ratio = devicePixelRatioF();
        // GL measures y from the bottom in device pixels: widget height 480, target bottom 419,
        // ratio 1 gives y 60.
        glViewport(int(target.x() * ratio), int((height() - target.bottom() - 1) * ratio), int(target.width() * ratio),
            int(target.height() * ratio));
        // Chroma sizes round up: a 641-pixel-wide frame has 321-pixel chroma rows.
        const int chromaWidth = (frame->width + 1) / 2;
        const int chromaHeight = (frame->height + 1) / 2;
        uploadPlane(0, frame->data[0], frame->linesize[0], frame->width, frame->height);
        uploadPlane(1, frame->data[1], frame->linesize[1], chromaWidth, chromaHeight);
        uploadPlane(2, frame->data[2], frame->linesize[2], chromaWidth, chromaHeight);
        m_program.bind();
        m_program.setUniformValue("planeY", 0);
        m_program.setUniformValue("planeU", 1);
        m_program.setUniformValue("planeV", 2);
        // Full range when either the YUVJ format or the frame's colour range says so.
        const bool full = frame->format == AV_PIX_FMT_YUVJ420P || frame->color_range == AVCOL_RANGE_JPEG;
        m_program.setUniformValue("fullRange", full ? 1.0f : 0.0f);
        static const GLfloat corners[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
        m_program.enableAttributeArray(0);
        m_program.setAttributeArray(0, GL_FLOAT, corners, 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        m_program.disableAttributeArray(0);
        m_program.release();
        // Unit 0 made active again so later binds do not land on unit 2.
        glActiveTexture(GL_TEXTURE0);
    } else {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture.image);
    }
    // Called after either kind of picture has been drawn.
    if (m_painted)
        m_painted();
}

} // namespace vnmedia
