#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class TfrmZoom; }

// The photo zoom window: the card's photo at its real size, as large as the screen
// allows; a click on the photo or the panel around it closes the window.
class TfrmZoom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget* parent = nullptr);
    ~TfrmZoom() override;

    std::unique_ptr<Ui::TfrmZoom> ui;

public slots:
    void imgFotoClick();
    void panContainerClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* m_pressedOn = nullptr;
};

extern TfrmZoom* frmZoom;
