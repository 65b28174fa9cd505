// The main window: size list, generate button, latest phrase and history.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/IniFile.h"
#include "engine/RandomSource.h"

namespace Ui {
class TfrmMain;
}

class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  // The clock that start-up seeds the random source from: seconds since
  // 1970-01-01 UTC, cut to 32 bits.
  using SeedClock = std::uint32_t (*)();

  // `wordFileDirectory` stands in for the executable's directory when given
  // (with its trailing '/'); `clock` for the system clock.
  explicit TfrmMain(QWidget* parent = nullptr, std::string wordFileDirectory = {},
                    SeedClock clock = rugo::ClockSeed);
  ~TfrmMain() override;

  void FormShow();
  void spbNewClick();
  void lblMailClick();
  void lblWebClick();

  // True once start-up has asked the window to close.
  bool CloseRequested() const { return closeRequested_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RequestClose();

  std::unique_ptr<Ui::TfrmMain> ui;
  std::string wordFileDirectory_;
  SeedClock clock_;
  rugo::RandomSource random_;
  bool shown_ = false;
  bool closeRequested_ = false;
};

extern TfrmMain* frmMain;

// The executable's directory with its trailing separator, and the reader of
// rugo.ini in it; both set at start-up and kept for the whole run.
extern std::string appPath;
extern std::unique_ptr<rugo::TIniFile> iniFile;
