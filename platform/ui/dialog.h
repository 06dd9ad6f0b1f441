// Dialogs from resource templates. DoModal runs a modal loop of its own (so
// the PreTranslateMessage chain sees every message, and modal dialogs nest);
// Create makes a modeless one, which EndDialog hides without destroying.
// A modal dialog with an owner is modal for the whole thread: every window
// of the thread that takes input is disabled while it runs, and exactly
// those are enabled again when it ends. Ending a dialog never enables a
// window that something else had disabled.
#pragma once

#include "platform/ui/window.h"

namespace ui {

class Dialog : public Window
{
  public:
    explicit Dialog(UINT template_id, HWND parent = nullptr) : template_id_(template_id), parent_(parent) {}

    // The result given to EndDialog; -1 when the dialog could not be made.
    INT_PTR DoModal();
    bool Create(HWND parent = nullptr);
    void EndDialog(INT_PTR result);

    UINT TemplateId() const { return template_id_; }

    // Ends every modal loop of this thread with result, as a program that
    // closes must: a menu closes, the system's dialogs (a file or folder
    // picker) are cancelled and every modal dialog of this layer that has
    // not ended yet ends. The loops unwind as their callers return to them.
    static void EndModalLoops(INT_PTR result) noexcept;

  protected:
    // The return value as the system's dialog procedure defines it: TRUE
    // lets the system set the focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    bool OnCommand(int id, int code, HWND control) override;
    // Keyboard and mouse messages go through the dialog manager.
    bool PreTranslateMessage(MSG* msg) override;

  private:
    // What a modal run changes in its thread, put back however it ends.
    class ModalRun;

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    HWND CreateFromTemplate(HWND owner);
    void RunModalLoop();

    UINT template_id_;

  protected:
    HWND parent_;

  private:
    bool modal_ = false;
    bool end_requested_ = false;
    INT_PTR result_ = -1;
};

} // namespace ui
