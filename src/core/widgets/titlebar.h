#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

// The title bar across the top of every form: a gradient from the bar's colour to
// silver, the form's icon at the right end, the caption right-aligned, and at the
// left end a picture that turns into the settings button while the mouse rests on it.
// Children carry the names derived forms and tests look for: Image4 (or Image2 on the
// small forms), Image1 and btn_setting.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 41;

    explicit TitleBar(const QString &iconName, QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const;

    // The colour the gradient starts from; the caption is drawn in a colour that
    // reads on it.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // Whether the left picture is shown and the mouse brings up the settings button.
    void setSettingOffered(bool offered);
    bool settingOffered() const { return m_settingOffered; }

    QLabel *icon() const { return m_icon; }
    QLabel *settingPicture() const { return m_settingPicture; }
    QToolButton *settingButton() const { return m_settingButton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    bool m_settingOffered = true;
    QLabel *m_icon = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_settingPicture = nullptr;
    QToolButton *m_settingButton = nullptr;
};
