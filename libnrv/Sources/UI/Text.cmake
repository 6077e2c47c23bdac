# nrv_text: text layout and editing, headless: the mark-up layout into
# paragraphs, lines and runs with wrapping and alignment (Text/CTextWrapper),
# and the editor on top of it with caret, selection, key table, clipboard and
# undo (Text/CTextEditor); the per-pass copy of a text that drawing threads
# read (Text/CTextSnapshot) and its painting through a canvas
# (Text/CTextPainter). The owning view reaches them through
# Text/CTextLayoutOwner.
add_library(nrv_text STATIC
  Text/CTextEditor.cpp
  Text/CTextEditorEdit.cpp
  Text/CTextEditorKeys.cpp
  Text/CTextPainter.cpp
  Text/CTextSnapshot.cpp
  Text/CTextWrapper.cpp
  Text/CTextWrapperLayout.cpp)
set_target_properties(nrv_text PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_text PUBLIC nrv_ui_resources nrv_graphics nrv_core)

# nrv_text_view: the text view ("ui:textview") over the views and the text.
add_library(nrv_text_view STATIC
  Text/CTextView.cpp
  Text/CTextViewAttrs.cpp
  Text/CTextViewAutoScroll.cpp
  Text/CTextViewEditBox.cpp
  Text/CTextViewKeys.cpp
  Text/CTextViewMouse.cpp
  Text/CTextViewPaint.cpp
  Text/CTextViewScroll.cpp
  Text/CTextViewSource.cpp
  Text/CTextViewTabGroup.cpp)
set_target_properties(nrv_text_view PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(nrv_text_view PUBLIC nrv_text nrv_ui_params nrv_views)
