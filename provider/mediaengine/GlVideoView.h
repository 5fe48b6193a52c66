#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>

#include <functional>
#include <memory>

namespace vnmedia {

class SurfaceLink;

// Paints a surface's pictures with OpenGL: decoded YUV 4:2:0 planes go up as
// three textures and a shader turns them into colour, so the processor never
// converts or scales a frame. Other frame formats arrive as RGB pictures.
class GlVideoView : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    // painted: called on the GUI thread after a picture has been drawn.
    GlVideoView(std::shared_ptr<SurfaceLink> link, std::function<void()> painted, QWidget* parent);
    ~GlVideoView() override;

    // Whether surfaces of this application should paint with OpenGL: not on the
    // offscreen platform nor on a software renderer unless VORNVMS_VIDEO_GL=1
    // asks for it; VORNVMS_VIDEO_GL=0 never. Decided once.
    static bool wanted();

    void setHasPicture(bool has) { m_hasPicture = has; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void uploadPlane(int index, const uint8_t* data, int stride, int width, int height);

    std::shared_ptr<SurfaceLink> m_link;
    std::function<void()> m_painted;
    bool m_hasPicture = false;
    QOpenGLShaderProgram m_program;
    GLuint m_textures[3] = { 0, 0, 0 };
    QSize m_planeSizes[3];
    QByteArray m_repack; // rows without padding, where GL cannot skip it
};

} // namespace vnmedia
