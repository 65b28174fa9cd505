// The age question shown before the main window can be used.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmIntro;
}

class TfrmIntro : public QDialog {
  Q_OBJECT

 public:
  // Results of the modal show.
  static constexpr int kConfirmed = 10;
  static constexpr int kRefused = 2;

  explicit TfrmIntro(QWidget* parent = nullptr);
  ~TfrmIntro() override;

  // The close box, Alt+F4 and the application's quit request all refuse.
  void reject() override;

  void sbpYesClick();
  void spbNoClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TfrmIntro> ui;
};

extern TfrmIntro* frmIntro;
