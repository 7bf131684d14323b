#pragma once
// A read-only box for lyrics that stays quick with the largest lyrics file:
// it keeps the text as a list of lines and lays out only the lines it shows,
// each centred and wrapped to the box's width. It scrolls by lines, as a
// plain text box does. Lines are expected short (lyricsForDisplay breaks
// long ones), so that laying out one line is cheap.
#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

namespace lv {

class LyricsView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LyricsView(QWidget *parent = nullptr);

    void setPlainText(const QString &text);
    QString toPlainText() const { return text_; }
    void clear() { setPlainText(QString()); }
    // The box's font with another family, its size kept.
    void setFontFamily(const QString &family)
    {
        QFont f = font();
        f.setFamily(family);
        setFont(f);
    }
    // The number of lines of the text.
    int lineCount() const { return static_cast<int>(lines_.size()); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void updateScrollRange();

    QString text_;
    QStringList lines_;
};

} // namespace lv
