<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>バージョン情報 Nemor Pictra</source>
        <translation>About Nemor Pictra</translation>
    </message>
</context>
<context>
    <name>CCaptureSettingsDlg</name>
    <message>
        <source>キャプチャの設定</source>
        <translation>Capture Settings</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>キャプチャのショートカット:</source>
        <translation>Capture shortcut:</translation>
    </message>
    <message>
        <source>ほかのプログラムを使っている間も、このキーでキャプチャします。</source>
        <translation>This key captures while you work in another program.</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>キャプチャまでの待ち時間:</source>
        <translation>Delay before the capture:</translation>
    </message>
    <message>
        <source>待つ間に、キャプチャしたいメニューを開いておけます。</source>
        <translation>While it counts down, you can open the menu you want in the picture.</translation>
    </message>
</context>
<context>
    <name>CCompressorDlg</name>
    <message>
        <source>ビデオの圧縮</source>
        <translation>Video Compression</translation>
    </message>
    <message>
        <source>全フレーム (非圧縮)</source>
        <translation>Full Frames (Uncompressed)</translation>
    </message>
    <message>
        <source>圧縮の品質(&amp;Q):</source>
        <translation>Compression &amp;quality:</translation>
    </message>
    <message>
        <source>圧縮プログラム(&amp;C):</source>
        <translation>&amp;Compressor:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CCountdownWnd</name>
    <message>
        <source>%1 秒後にキャプチャします</source>
        <translation>Capture in %1 s</translation>
    </message>
</context>
<context>
    <name>CDocumentExportDlg</name>
    <message>
        <source>書出し設定</source>
        <translation>Export Settings</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>用紙</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>画像の幅</source>
        <translation>Picture width</translation>
    </message>
    <message>
        <source>画像の高さ</source>
        <translation>Picture height</translation>
    </message>
</context>
<context>
    <name>CExportDlg</name>
    <message>
        <source>書出し設定</source>
        <translation>Export Settings</translation>
    </message>
    <message>
        <source>HTMLタイトル</source>
        <translation>HTML title</translation>
    </message>
    <message>
        <source>画像の幅</source>
        <translation>Picture width</translation>
    </message>
    <message>
        <source>画像の高さ</source>
        <translation>Picture height</translation>
    </message>
</context>
<context>
    <name>CExportProgressDlg</name>
    <message>
        <source>画像を書き出しています...</source>
        <translation>Writing the pictures...</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像を書き出しています... (%1 / %2)</source>
        <translation>Writing the pictures... (%1 / %2)</translation>
    </message>
    <message>
        <source>中止しています...</source>
        <translation>Stopping...</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>レディ</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>保存しました: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>ツール バー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>ガイドを開いている間、保存している間、書き出している間はキャプチャできません。</source>
        <translation>Nothing can be captured while the guide is being opened, saved or exported.</translation>
    </message>
    <message>
        <source>操作の記録</source>
        <translation>Step recording</translation>
    </message>
</context>
<context>
    <name>CMovieDlg</name>
    <message>
        <source>AVIムービーファイルに書き出し</source>
        <translation>Export to an AVI Movie File</translation>
    </message>
    <message>
        <source>1コマ</source>
        <translation>Each page</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>ムービーの幅</source>
        <translation>Movie width</translation>
    </message>
    <message>
        <source>ムービーの高さ</source>
        <translation>Movie height</translation>
    </message>
</context>
<context>
    <name>CNameView</name>
    <message>
        <source>画像消去(&amp;D)</source>
        <translation>&amp;Delete Page</translation>
    </message>
    <message>
        <source>画像消去</source>
        <translation>Delete the page</translation>
    </message>
    <message>
        <source>画像削除</source>
        <translation>Delete Page</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>画像</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>画像を読み込んでいます</source>
        <translation>Reading the picture</translation>
    </message>
    <message>
        <source>画像を読み込めません</source>
        <translation>The picture cannot be read</translation>
    </message>
    <message>
        <source>メモリが足りないため、画像を読み込めません</source>
        <translation>The picture cannot be read: not enough memory</translation>
    </message>
    <message>
        <source>リスト(&amp;L)</source>
        <translation>&amp;List</translation>
    </message>
</context>
<context>
    <name>CPictraApp</name>
    <message>
        <source>レジストリを削除しました。</source>
        <translation>The file type registration was removed.</translation>
    </message>
    <message>
        <source>マニュアル %1 が見つかりませんでした。</source>
        <translation>The manual %1 was not found.</translation>
    </message>
    <message>
        <source>マニュアル %1 をブラウザーで開けませんでした。</source>
        <translation>The manual %1 could not be opened in the browser.</translation>
    </message>
</context>
<context>
    <name>CPictraDoc</name>
    <message>
        <source>メモリが足りないため、%1 枚の画像を読み込めませんでした。それらのページは一覧に赤で示され、表示するときにもう一度読み込まれます。</source>
        <translation>%1 pictures could not be read for want of memory. Their pages are shown in red in the list, and read again when they are shown.</translation>
    </message>
    <message>
        <source>Nemor Pictraファイル(*.pictra)|*.pictra|</source>
        <translation>Nemor Pictra Files (*.pictra)|*.pictra|</translation>
    </message>
    <message>
        <source>%1 は、ほかに起動している Nemor Pictra でも開かれています。</source>
        <translation>%1 is also open in another running Nemor Pictra.</translation>
    </message>
    <message>
        <source>%1 は、開いた後または保存した後に、ほかのプログラムによって変更されています。
上書きすると、その変更は失われます。上書きしますか?</source>
        <translation>%1 has been changed by another program since it was opened or saved.
Overwriting it loses those changes. Overwrite it?</translation>
    </message>
    <message>
        <source>%1 枚の画像ファイルが、読み込んだ後または保存した後に、ほかのプログラムによって変更されています (%2 など)。
変更されたファイルをそのまま使って保存しますか? [いいえ] では何も保存しません。</source>
        <translation>Picture files changed by another program since they were read or saved: %1 (%2 among them).
Save with the changed files as they are? [No] saves nothing.</translation>
    </message>
    <message>
        <source>%1 枚の画像を読み込めませんでした (%2 など)。それらのページには画像がありません。</source>
        <translation>Pictures that could not be read: %1 (%2 among them). Those pages have no picture.</translation>
    </message>
    <message>
        <source>ガイドを開いています。終わるまでお待ちください。</source>
        <translation>The guide is being opened. Please wait until it is done.</translation>
    </message>
    <message>
        <source>ガイドを保存しています。終わるまでお待ちください。</source>
        <translation>The guide is being saved. Please wait until it is done.</translation>
    </message>
    <message>
        <source>ガイドを開いています...</source>
        <translation>Opening the guide...</translation>
    </message>
    <message>
        <source>保存しています...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>%1 への変更を保存しますか?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation>Save changes?</translation>
    </message>
</context>
<context>
    <name>CPictraView</name>
    <message>
        <source>メモリが足りないため、この画像を表示できません。</source>
        <translation>This picture cannot be shown: there is not enough memory.</translation>
    </message>
    <message>
        <source>画像を読み込んでいます...</source>
        <translation>Reading the picture...</translation>
    </message>
    <message>
        <source>録画を途中でやめるか、録画が終了したら[OK]してください</source>
        <translation>Press [OK] to stop the recording early, or once the recording has finished</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>この画像を編集できません。元の画像を読み込めないか、メモリが足りません。</source>
        <translation>This picture cannot be edited: its original cannot be read, or there is not enough memory.</translation>
    </message>
    <message>
        <source>文字を入力してください:</source>
        <translation>Type the text:</translation>
    </message>
</context>
<context>
    <name>CRegionOverlay</name>
    <message>
        <source>キャプチャする範囲をドラッグしてください。</source>
        <translation>Drag the region to capture. </translation>
    </message>
    <message>
        <source>クリックすると、その下のウィンドウを選びます。</source>
        <translation>A click takes the window under the pointer. </translation>
    </message>
    <message>
        <source>Esc で取り消します。</source>
        <translation>Esc cancels.</translation>
    </message>
</context>
<context>
    <name>CSizeDlg</name>
    <message>
        <source>キャプチャするウィンドウの幅高さ</source>
        <translation>Width and Height of the Window to Capture</translation>
    </message>
    <message>
        <source>ターゲットのウィンドウを最大化も最小化もしないでください。</source>
        <translation>Do not maximize or minimize the target window.</translation>
    </message>
    <message>
        <source>リストで選択中の画像の幅高さに合わせる</source>
        <translation>Match the size of the picture selected in the list</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>%1 x %2 の大きさは使えません。</source>
        <translation>A size of %1 x %2 cannot be used. </translation>
    </message>
</context>
<context>
    <name>CWorkProgressDlg</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>中止しています...</source>
        <translation>Stopping...</translation>
    </message>
</context>
<context>
    <name>CaptureCommands</name>
    <message>
        <source>キャプチャできません。</source>
        <translation>Cannot capture. </translation>
    </message>
    <message>
        <source>画面をコピーできませんでした。</source>
        <translation>The screen could not be copied.</translation>
    </message>
    <message>
        <source>ターゲットのウィンドウを選び「ウィンドウ」ボタンをクリックしてください。</source>
        <translation>Choose the target window and click the &quot;Window&quot; button.</translation>
    </message>
    <message>
        <source>ほかのプログラムのウィンドウを扱えません。X11 のデスクトップで起動してください。</source>
        <translation>The windows of other programs cannot be reached. Please start the program on an X11 desktop.</translation>
    </message>
    <message>
        <source>ターゲットのウィンドウが見つかりませんでした</source>
        <translation>The target window was not found</translation>
    </message>
    <message>
        <source>名前のないウィンドウ</source>
        <translation>an untitled window</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>ターゲット: %1 (最小化されています)</source>
        <translation>Target: %1 (minimized)</translation>
    </message>
    <message>
        <source>ターゲット: %1 %2 x %3</source>
        <translation>Target: %1 %2 x %3</translation>
    </message>
    <message>
        <source>ターゲット: 範囲 (%1, %2) %3 x %4</source>
        <translation>Target: region (%1, %2) %3 x %4</translation>
    </message>
    <message>
        <source>%1 x %2 の大きさは使えません。</source>
        <translation>A size of %1 x %2 cannot be used. </translation>
    </message>
    <message>
        <source>(%1, %2) にほかのプログラムのウィンドウがありません。</source>
        <translation>There is no window of another program at (%1, %2).</translation>
    </message>
    <message>
        <source>%1 x %2 ピクセルの画像は作れません。</source>
        <translation>A picture of %1 x %2 pixels cannot be made. </translation>
    </message>
    <message>
        <source>ターゲットのウィンドウを小さくしてください。</source>
        <translation>Please make the target window smaller.</translation>
    </message>
    <message>
        <source>%1 x %2 ピクセルの画像のためのメモリが足りません。</source>
        <translation>There is not enough memory for a picture of %1 x %2 pixels.</translation>
    </message>
</context>
<context>
    <name>CaptureControls</name>
    <message>
        <source>操作を記録しています。クリックするたびにページを追加します。</source>
        <translation>Recording steps: each click adds a page.</translation>
    </message>
    <message>
        <source>操作の記録を終えました。%1 ページを追加しました。</source>
        <translation>Step recording ended. Pages added: %1.</translation>
    </message>
    <message>
        <source>操作を記録しています: %1 ページ</source>
        <translation>Recording steps: %1 pages</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>新規作成(&amp;N)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>新規にファイルを作成</source>
        <translation>Create a new document</translation>
    </message>
    <message>
        <source>新規ファイル</source>
        <translation>New</translation>
    </message>
    <message>
        <source>開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>既存のファイルを開く</source>
        <translation>Open an existing document</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>作業中のドキュメントを上書きして保存</source>
        <translation>Save the document you are working on</translation>
    </message>
    <message>
        <source>上書き保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>作業中のドキュメントを新しい名前で保存</source>
        <translation>Save the document you are working on under a new name</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>書き出し(&amp;E)</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>HTML・JPGファイルに書き出し</source>
        <translation>Export the guide as an HTML page with JPEG pictures</translation>
    </message>
    <message>
        <source>HTML書き出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>書出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>このドキュメントを開く</source>
        <translation>Open this document</translation>
    </message>
    <message>
        <source>アプリケーションの終了(&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>アプリケーションを終了し、ファイルの保存を指示</source>
        <translation>Quit the application; asks to save the document</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>キャプチャ(&amp;C)</source>
        <translation>&amp;Capture</translation>
    </message>
    <message>
        <source>画面をキャプチャする</source>
        <translation>Capture the target with the balloon as a new page</translation>
    </message>
    <message>
        <source>画面キャプチャ</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>ｷｬﾌﾟﾁｬ</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>最前面ウィンドウ(&amp;A)</source>
        <translation>Foreground &amp;Window</translation>
    </message>
    <message>
        <source>アクティブな最前面のウィンドウを取得</source>
        <translation>Take the active foreground window as the target</translation>
    </message>
    <message>
        <source>最前面ウィンドウ取得</source>
        <translation>Take Foreground Window</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳ</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>リストの画像を上げる(&amp;U)</source>
        <translation>Move Page &amp;Up</translation>
    </message>
    <message>
        <source>リストの画像を上げる</source>
        <translation>Move the page up the list</translation>
    </message>
    <message>
        <source>画像上げる</source>
        <translation>Move Page Up</translation>
    </message>
    <message>
        <source>上げる</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>リストの画像を下げる(&amp;D)</source>
        <translation>Move Page &amp;Down</translation>
    </message>
    <message>
        <source>リストの画像を下げる</source>
        <translation>Move the page down the list</translation>
    </message>
    <message>
        <source>画像下げる</source>
        <translation>Move Page Down</translation>
    </message>
    <message>
        <source>下げる</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>フォント(&amp;F)</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>フォントの種類やサイズや色を変更</source>
        <translation>Change the typeface, size and color of the font</translation>
    </message>
    <message>
        <source>フォント変更</source>
        <translation>Change Font</translation>
    </message>
    <message>
        <source>フキダシの色(&amp;K)</source>
        <translation>&amp;Balloon Color...</translation>
    </message>
    <message>
        <source>フキダシの色を変更</source>
        <translation>Change the color of the balloon</translation>
    </message>
    <message>
        <source>フキダシカラー</source>
        <translation>Balloon Color</translation>
    </message>
    <message>
        <source>ラインの色(&amp;L)</source>
        <translation>&amp;Line Color...</translation>
    </message>
    <message>
        <source>ラインの色を変更</source>
        <translation>Change the color of the balloon&apos;s outline</translation>
    </message>
    <message>
        <source>ラインカラー</source>
        <translation>Line Color</translation>
    </message>
    <message>
        <source>ツール バー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>ツール バーの 表示/非表示</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>ツール バーの表示切り替え</source>
        <translation>Toggle Toolbar</translation>
    </message>
    <message>
        <source>ステータス バー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>ステータス バーの 表示/非表示</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>ステータス バーの表示切り替え</source>
        <translation>Toggle Status Bar</translation>
    </message>
    <message>
        <source>目次(&amp;H)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>ヘルプファイルを開く</source>
        <translation>Open the manual</translation>
    </message>
    <message>
        <source>ヘルプファイル</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>レジストリの削除(&amp;U)</source>
        <translation>&amp;Unregister File Types</translation>
    </message>
    <message>
        <source>レジストリの削除</source>
        <translation>Remove the registration of the program&apos;s file types</translation>
    </message>
    <message>
        <source>レジストリ削除</source>
        <translation>Unregister File Types</translation>
    </message>
    <message>
        <source>バージョン情報 Nemor Pictra(&amp;A)...</source>
        <translation>&amp;About Nemor Pictra...</translation>
    </message>
    <message>
        <source>プログラム情報、バージョン、著作権を表示します。</source>
        <translation>Show the program&apos;s information, version and copyright.</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>次のウィンドウ ペインに切り替え</source>
        <translation>Switch to the next window pane</translation>
    </message>
    <message>
        <source>次のペイン</source>
        <translation>Next Pane</translation>
    </message>
    <message>
        <source>前のウィンドウ ペインに戻る</source>
        <translation>Switch back to the previous window pane</translation>
    </message>
    <message>
        <source>前のペイン</source>
        <translation>Previous Pane</translation>
    </message>
    <message>
        <source>操作の記録(&amp;R)</source>
        <translation>&amp;Record Steps</translation>
    </message>
    <message>
        <source>オンの間、ターゲットの中をクリックするたびにページを追加する</source>
        <translation>While on, each click inside the target adds a page</translation>
    </message>
    <message>
        <source>操作の記録</source>
        <translation>Record steps</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>キャプチャの設定(&amp;O)...</source>
        <translation>Capture &amp;Options...</translation>
    </message>
    <message>
        <source>キャプチャのショートカットと待ち時間を設定する</source>
        <translation>Set the capture shortcut and delay</translation>
    </message>
    <message>
        <source>キャプチャの設定</source>
        <translation>Capture Settings</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>PICTRA_LANG=%1 はこのプログラムの言語ではありません (ja, en)。無視します。</source>
        <translation>PICTRA_LANG=%1 is not a language of this program (ja, en); it is ignored.</translation>
    </message>
    <message>
        <source>セッションバスにつながりません。実行中の Nemor Pictra にコマンドを送れません。(%1)</source>
        <translation>Cannot connect to the session bus, so no command can be sent to a running Nemor Pictra. (%1)</translation>
    </message>
    <message>
        <source>Nemor Pictra は起動していません。先に pictra を起動してから、もう一度実行してください。</source>
        <translation>Nemor Pictra is not running. Start pictra first, then try again.</translation>
    </message>
    <message>
        <source>実行中の Nemor Pictra がコマンドに答えませんでした。(%1: %2)</source>
        <translation>The running Nemor Pictra did not answer the command. (%1: %2)</translation>
    </message>
    <message>
        <source>ソフトウェアのマニュアル作成ツール</source>
        <translation>Makes illustrated step-by-step guides of software</translation>
    </message>
    <message>
        <source>失敗しました。</source>
        <translation>failed.</translation>
    </message>
    <message>
        <source>%1 の値が正しくありません: %2</source>
        <translation>wrong value of %1: %2</translation>
    </message>
    <message>
        <source>%1 が二度指定されています。</source>
        <translation>%1 is given twice.</translation>
    </message>
    <message>
        <source>ファイルが多すぎます: %1</source>
        <translation>one file too many: %1</translation>
    </message>
    <message>
        <source>書き出し先とマニュアルのファイルを指定してください。</source>
        <translation>name the file to write and the guide.</translation>
    </message>
    <message>
        <source>%1 はこの書き出しには使えません。</source>
        <translation>%1 does not apply to this export.</translation>
    </message>
    <message>
        <source>1 ファイルの HTML には %1 を付けてください。</source>
        <translation>a one-file HTML page needs %1.</translation>
    </message>
    <message>
        <source>--quality は --codec mjpg と使います。</source>
        <translation>--quality goes with --codec mjpg.</translation>
    </message>
    <message>
        <source>マニュアルのファイルを指定してください。</source>
        <translation>name the guide.</translation>
    </message>
    <message>
        <source>この種類のファイルには書き出せません: %1</source>
        <translation>cannot export to this type of file: %1</translation>
    </message>
    <message>
        <source>余分な引数があります: %1</source>
        <translation>unexpected argument: %1</translation>
    </message>
    <message>
        <source>%1 と %2 は一緒に使えません。</source>
        <translation>%1 and %2 cannot be used together.</translation>
    </message>
    <message>
        <source>開くマニュアル</source>
        <translation>the guide to open</translation>
    </message>
    <message>
        <source>この説明を表示して終了する</source>
        <translation>print this help and end</translation>
    </message>
    <message>
        <source>Qt のオプションも含めて説明を表示する</source>
        <translation>print this help with the Qt options</translation>
    </message>
    <message>
        <source>バージョンを表示して終了する</source>
        <translation>print the version and end</translation>
    </message>
    <message>
        <source>マニュアルの内容を表示する</source>
        <translation>print the guide</translation>
    </message>
    <message>
        <source>--info: JSON で表示する</source>
        <translation>--info: print it as JSON</translation>
    </message>
    <message>
        <source>--info: すべての画像を読んで確かめる</source>
        <translation>--info: read every picture to check it</translation>
    </message>
    <message>
        <source>マニュアルを OUT に書き出す</source>
        <translation>export the guide to OUT</translation>
    </message>
    <message>
        <source>--export: 1 ファイルの HTML にする</source>
        <translation>--export: one HTML file</translation>
    </message>
    <message>
        <source>--export: ページや文書の題</source>
        <translation>--export: the title of the page or document</translation>
    </message>
    <message>
        <source>--export: 画像 (動画) の幅</source>
        <translation>--export: the width of the pictures (movie)</translation>
    </message>
    <message>
        <source>--export: 画像 (動画) の高さ</source>
        <translation>--export: the height of the pictures (movie)</translation>
    </message>
    <message>
        <source>--export: 動画の 1 ページの秒数</source>
        <translation>--export: the seconds a page of a movie</translation>
    </message>
    <message>
        <source>--export: AVI の圧縮形式</source>
        <translation>--export: the compression of an AVI movie</translation>
    </message>
    <message>
        <source>--export: Motion JPEG の品質 (0-100)</source>
        <translation>--export: the Motion JPEG quality (0-100)</translation>
    </message>
    <message>
        <source>--export: PDF の用紙</source>
        <translation>--export: the paper of a PDF</translation>
    </message>
    <message>
        <source>起動中のプログラムでキャプチャする</source>
        <translation>make the running program capture</translation>
    </message>
    <message>
        <source>起動中のプログラムで対象を選ぶ</source>
        <translation>make the running program pick its target</translation>
    </message>
    <message>
        <source>起動中のプログラムに対象を指定する</source>
        <translation>give the running program its target</translation>
    </message>
    <message>
        <source>ファイルの種類を登録して終了する</source>
        <translation>register the file type and end</translation>
    </message>
    <message>
        <source>ファイルの種類の登録を削除する</source>
        <translation>remove the file-type registration and end</translation>
    </message>
    <message>
        <source>以降の引数はすべてファイル名</source>
        <translation>every argument after it is a file</translation>
    </message>
    <message>
        <source>オプション:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Qt のオプション:</source>
        <translation>Qt options:</translation>
    </message>
    <message>
        <source>--capture: N 秒 (0-10) 待ってからコピーする</source>
        <translation>--capture: wait N seconds (0-10) before the copy</translation>
    </message>
    <message>
        <source>起動中のプログラムで操作の記録を始める・終える</source>
        <translation>start or stop step recording in the running program</translation>
    </message>
</context>
<context>
    <name>CommandService</name>
    <message>
        <source>Nemor Pictra が終了しました。</source>
        <translation>Nemor Pictra has quit.</translation>
    </message>
    <message>
        <source>Nemor Pictra のダイアログが開いています。ダイアログを閉じてから、もう一度実行してください。</source>
        <translation>A dialog of Nemor Pictra is open. Close it, then try again.</translation>
    </message>
    <message>
        <source>操作を記録していませんでした。</source>
        <translation>No steps were being recorded.</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>このデスクトップでは、ほかのプログラムの上で効くショートカットを使えません。</source>
        <translation>This desktop offers no shortcut that works over other programs.</translation>
    </message>
    <message>
        <source>このデスクトップは、ほかのプログラムでのクリックを知らせません。</source>
        <translation>This desktop does not report clicks in other programs.</translation>
    </message>
</context>
<context>
    <name>DialogButtons</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DocumentExport</name>
    <message>
        <source>%1 の文字を並べるフォントが使えません。</source>
        <translation>No font is available to lay out the text of the %1.</translation>
    </message>
</context>
<context>
    <name>EditMenu</name>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>画像をページとして読み込む(&amp;I)...</source>
        <translation>&amp;Import Pictures as Pages...</translation>
    </message>
    <message>
        <source>ページの複製(&amp;D)</source>
        <translation>&amp;Duplicate Page</translation>
    </message>
    <message>
        <source>再キャプチャ(&amp;C)</source>
        <translation>Re-&amp;capture Page</translation>
    </message>
    <message>
        <source>選択したページの画像をターゲットの新しいキャプチャで置き換える</source>
        <translation>Replace the selected page&apos;s picture with a new capture of the target</translation>
    </message>
    <message>
        <source>画像の編集(&amp;M)</source>
        <translation>Edit &amp;Marks</translation>
    </message>
    <message>
        <source>ツール(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>選択(&amp;S)</source>
        <translation>&amp;Select</translation>
    </message>
    <message>
        <source>黒塗り(&amp;B)</source>
        <translation>Redaction &amp;Box</translation>
    </message>
    <message>
        <source>不透明な箱で隠す (秘密を隠すにはこれを使います)</source>
        <translation>Hide behind an opaque box (the way to hide secrets)</translation>
    </message>
    <message>
        <source>モザイク(&amp;P)</source>
        <translation>&amp;Pixelate</translation>
    </message>
    <message>
        <source>モザイク: 秘密を隠すには安全ではありません (元の文字が推測されることがあります)。秘密は黒塗りで隠してください</source>
        <translation>Pixelate: not safe for secrets (what was there may still be guessed). Hide secrets with a redaction box</translation>
    </message>
    <message>
        <source>蛍光ペン(&amp;H)</source>
        <translation>&amp;Highlight</translation>
    </message>
    <message>
        <source>枠(&amp;F)</source>
        <translation>&amp;Frame</translation>
    </message>
    <message>
        <source>矢印(&amp;A)</source>
        <translation>&amp;Arrow</translation>
    </message>
    <message>
        <source>線(&amp;L)</source>
        <translation>&amp;Line</translation>
    </message>
    <message>
        <source>番号(&amp;N)</source>
        <translation>&amp;Numbered Marker</translation>
    </message>
    <message>
        <source>文字(&amp;X)</source>
        <translation>Te&amp;xt</translation>
    </message>
    <message>
        <source>フキダシ(&amp;O)</source>
        <translation>Ball&amp;oon</translation>
    </message>
    <message>
        <source>切り抜き(&amp;R)</source>
        <translation>C&amp;rop</translation>
    </message>
    <message>
        <source>ドラッグした長方形にページを切り抜く</source>
        <translation>Crop the page to the rectangle dragged</translation>
    </message>
    <message>
        <source>選択した印の削除</source>
        <translation>Delete Selected Mark</translation>
    </message>
    <message>
        <source>番号の開始値(&amp;S)...</source>
        <translation>Marker &amp;Start Number...</translation>
    </message>
    <message>
        <source>印の色(&amp;K)...</source>
        <translation>Mark Colo&amp;r...</translation>
    </message>
    <message>
        <source>線の太さ(&amp;W)...</source>
        <translation>Line &amp;Width...</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U): %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>やり直し(&amp;R): %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>画像ファイル(*.png;*.jpg;*.jpeg;*.bmp)|*.png *.jpg *.jpeg *.bmp|</source>
        <translation>Picture files (*.png;*.jpg;*.jpeg;*.bmp)|*.png *.jpg *.jpeg *.bmp|</translation>
    </message>
    <message>
        <source>次の画像を読み込めませんでした。PNG、JPEG、BMP の画像ファイルを選んでください:
%1</source>
        <translation>These pictures could not be read. Choose PNG, JPEG or BMP picture files:
%1</translation>
    </message>
    <message>
        <source>最初の番号:</source>
        <translation>First number:</translation>
    </message>
    <message>
        <source>線の太さ (ピクセル):</source>
        <translation>Line width (pixels):</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>失敗しました</source>
        <translation>The export failed.</translation>
    </message>
    <message>
        <source>書き出しを中止しました。%1 枚の画像が書き出されていません。</source>
        <translation>The export was stopped. Pictures not written: %1.</translation>
    </message>
    <message>
        <source>書き出しを中止しました。ファイルは書き出されていません。</source>
        <translation>The export was stopped. No file was written.</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>HTMLファイル(*.html)|*.html|AVIビデオファイル(*.avi)|*.avi|HTMLファイル (1ファイル)(*.html)|*.html|Markdown(*.md)|*.md|PDF(*.pdf)|*.pdf|ODT文書(*.odt)|*.odt|MP4ビデオ(*.mp4)|*.mp4|WebMビデオ(*.webm)|*.webm|GIFアニメーション(*.gif)|*.gif|</source>
        <translation>HTML Files (*.html)|*.html|AVI Video Files (*.avi)|*.avi|HTML Files, One File (*.html)|*.html|Markdown (*.md)|*.md|PDF (*.pdf)|*.pdf|ODT Documents (*.odt)|*.odt|MP4 Video (*.mp4)|*.mp4|WebM Video (*.webm)|*.webm|GIF Animation (*.gif)|*.gif|</translation>
    </message>
</context>
<context>
    <name>ExportPages</name>
    <message>
        <source>%1 ページ目の画像を作れませんでした。</source>
        <translation>The picture of page %1 could not be made.</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>エラーはありませんでした。</source>
        <translation>No error occurred.</translation>
    </message>
    <message>
        <source>%1 へのアクセス中に不明なエラーが発生しました。</source>
        <translation>An unknown error occurred while accessing %1.</translation>
    </message>
    <message>
        <source>%1 が見つかりませんでした。</source>
        <translation>%1 was not found.</translation>
    </message>
    <message>
        <source>%1 に正しくないパスが含まれています。</source>
        <translation>%1 contains an invalid path.</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎるため、%1 を開けませんでした。</source>
        <translation>%1 could not be opened because there are too many open files.</translation>
    </message>
    <message>
        <source>%1 へのアクセスは拒否されました。</source>
        <translation>Access to %1 was denied.</translation>
    </message>
    <message>
        <source>正しくないファイル ハンドルが %1 に関連付けられていました。</source>
        <translation>An invalid file handle was associated with %1.</translation>
    </message>
    <message>
        <source>現在のディレクトリ %1 は削除できませんでした。</source>
        <translation>The current folder %1 could not be removed.</translation>
    </message>
    <message>
        <source>%1 を作成できませんでした。そのディレクトリはいっぱいです。</source>
        <translation>%1 could not be created because its folder is full.</translation>
    </message>
    <message>
        <source>%1 のシークに失敗しました。</source>
        <translation>Seeking in %1 failed.</translation>
    </message>
    <message>
        <source>%1 へのアクセス中にハードウェア I/O エラーが報告されました。</source>
        <translation>A hardware I/O error was reported while accessing %1.</translation>
    </message>
    <message>
        <source>%1 へのアクセス中に共有違反が発生しました。</source>
        <translation>A sharing violation occurred while accessing %1.</translation>
    </message>
    <message>
        <source>%1 へのアクセス中にロック違反が発生しました。</source>
        <translation>A locking violation occurred while accessing %1.</translation>
    </message>
    <message>
        <source>%1 へのアクセス中にディスクがいっぱいになりました。</source>
        <translation>The disk became full while accessing %1.</translation>
    </message>
    <message>
        <source>%1 の末尾以降にアクセスしようとしました。</source>
        <translation>An attempt was made to access %1 past its end.</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>色(&amp;C):</source>
        <translation>&amp;Color:</translation>
    </message>
</context>
<context>
    <name>GuideCommand</name>
    <message>
        <source>ページの削除</source>
        <translation>Delete Page</translation>
    </message>
    <message>
        <source>ページを上げる</source>
        <translation>Move Page Up</translation>
    </message>
    <message>
        <source>ページを下げる</source>
        <translation>Move Page Down</translation>
    </message>
    <message>
        <source>説明の変更</source>
        <translation>Description Change</translation>
    </message>
    <message>
        <source>画像の編集</source>
        <translation>Picture Edit</translation>
    </message>
    <message>
        <source>切り抜き</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>再キャプチャ</source>
        <translation>Re-capture</translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation>Picture Import</translation>
    </message>
    <message>
        <source>ページの複製</source>
        <translation>Duplicate Page</translation>
    </message>
    <message>
        <source>キャプチャ</source>
        <translation>Capture</translation>
    </message>
</context>
<context>
    <name>GuideDocument</name>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>HtmlExport</name>
    <message>
        <source>画像の大きさ %1 x %2 は使えません。</source>
        <translation>A picture size of %1 x %2 cannot be used.</translation>
    </message>
    <message>
        <source>画像の大きさ %1 x %2 は大きすぎます。</source>
        <translation>A picture size of %1 x %2 is too large.</translation>
    </message>
    <message>
        <source>%1 x %2 の画像を作るためのメモリが足りません。</source>
        <translation>There is not enough memory to make a picture of %1 x %2.</translation>
    </message>
    <message>
        <source>%1 枚の画像を書き出せませんでした。
%2</source>
        <translation>Pictures that could not be written: %1.
%2</translation>
    </message>
</context>
<context>
    <name>IntField</name>
    <message>
        <source>整数を入力してください。</source>
        <translation>Please enter an integer.</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>表示言語の設定を保存できませんでした。</source>
        <translation>The language setting could not be saved.</translation>
    </message>
    <message>
        <source>表示言語の変更は、次に Nemor Pictra を起動したときから有効になります。</source>
        <translation>The new language takes effect the next time Nemor Pictra starts.</translation>
    </message>
    <message>
        <source>言語(&amp;G)</source>
        <translation>Lan&amp;guage</translation>
    </message>
    <message>
        <source>デスクトップの設定に従う(&amp;D)</source>
        <translation>Follow the &amp;Desktop</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>MovieExport</name>
    <message>
        <source>失敗しました</source>
        <translation>Recording the movie failed.</translation>
    </message>
</context>
<context>
    <name>MovieFile</name>
    <message>
        <source>保存するファイルが開けませんでした。</source>
        <translation>The file to save could not be opened.</translation>
    </message>
    <message>
        <source>編集用ストリームが作られませんでした。</source>
        <translation>The editing stream could not be made.</translation>
    </message>
    <message>
        <source>圧縮ストリームの作成に失敗しました。</source>
        <translation>The compressed stream could not be made.</translation>
    </message>
    <message>
        <source>ストリームのフォーマットを設定するのに失敗しました。</source>
        <translation>The format of the stream could not be set.</translation>
    </message>
    <message>
        <source>HDCが取得できませんでした。</source>
        <translation>The device context (HDC) could not be obtained.</translation>
    </message>
    <message>
        <source>メモリDCが作れませんでした。</source>
        <translation>The memory device context could not be made.</translation>
    </message>
    <message>
        <source>HDCを開放できませんでした。</source>
        <translation>The device context (HDC) could not be released.</translation>
    </message>
    <message>
        <source>HBITMAPが作れませんでした。</source>
        <translation>The bitmap (HBITMAP) could not be made.</translation>
    </message>
</context>
<context>
    <name>NullDesktop</name>
    <message>
        <source>X11 のディスプレイにも Wayland のデスクトップにもつながっていません。</source>
        <translation>Connected neither to an X11 display nor to a Wayland desktop.</translation>
    </message>
</context>
<context>
    <name>OdtExport</name>
    <message>
        <source>ODT 文書を書けませんでした。</source>
        <translation>The ODT document could not be written.</translation>
    </message>
    <message>
        <source>ODT 文書の画像を一時ファイルに置けませんでした。
%1</source>
        <translation>The pictures of the ODT document could not be put into a temporary file.
%1</translation>
    </message>
</context>
<context>
    <name>PageEdits</name>
    <message>
        <source>編集の情報が見つからないか壊れています。ページはその結果の絵のまま開きましたが、それらの編集はもう変更できません。</source>
        <translation>The information that keeps some edits editable is missing or damaged. Those pages opened with their pictures as they are, but their edits can no longer be changed.</translation>
    </message>
</context>
<context>
    <name>PdfExport</name>
    <message>
        <source>PDF を作れませんでした。</source>
        <translation>The PDF could not be made.</translation>
    </message>
</context>
<context>
    <name>PortalScreenshot</name>
    <message>
        <source>画面をコピーできません。デスクトップのポータル (xdg-desktop-portal) が見つからないか、画面のコピーに対応していません。xdg-desktop-portal と、デスクトップに合ったバックエンド (GNOME: xdg-desktop-portal-gnome、KDE: xdg-desktop-portal-kde、sway などの wlroots: xdg-desktop-portal-wlr) をインストールしてください。
(%1)</source>
        <translation>The screen cannot be copied: the desktop portal (xdg-desktop-portal) was not found or does not copy the screen. Please install xdg-desktop-portal and the backend that suits your desktop (GNOME: xdg-desktop-portal-gnome, KDE: xdg-desktop-portal-kde, sway and other wlroots compositors: xdg-desktop-portal-wlr).
(%1)</translation>
    </message>
    <message>
        <source>画面のコピーは取り消されました。デスクトップの問いを閉じたか「キャンセル」を選んだ場合は、もう一度キャプチャして許可してください。
KDE では、ピクチャのフォルダー (xdg-user-dir PICTURES、ふつうは ~/Pictures) がないときにもこうなります。そのフォルダーを作ってから、もう一度キャプチャしてください。</source>
        <translation>The copy of the screen was cancelled. If you closed the desktop&apos;s question or chose &quot;Cancel&quot;, capture again and allow it.
On KDE this also happens when the pictures folder (xdg-user-dir PICTURES, usually ~/Pictures) is missing. Create that folder, then capture again.</translation>
    </message>
    <message>
        <source>デスクトップが画面のコピーを許可しませんでした。
許可するには、デスクトップの設定 (プライバシー → スクリーンショット) で 許可してから、もう一度キャプチャしてください。
一度「拒否」と答えた場合、その答えは保存されています。次のコマンドで消すと、次のキャプチャでもう一度たずねられます:
gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore --object-path /org/freedesktop/impl/portal/PermissionStore --method org.freedesktop.impl.portal.PermissionStore.DeletePermission screenshot screenshot &apos;&apos;</source>
        <translation>The desktop did not allow the copy of the screen.
To allow it, allow screenshots in the desktop&apos;s settings (Privacy → Screenshots), then capture again.
If you once answered &quot;Deny&quot;, that answer is kept. Clear it with the following command and the next capture asks again:
gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore --object-path /org/freedesktop/impl/portal/PermissionStore --method org.freedesktop.impl.portal.PermissionStore.DeletePermission screenshot screenshot &apos;&apos;</translation>
    </message>
    <message>
        <source>画面のコピーの途中でデスクトップのポータルが終了しました。もう一度キャプチャしてください。</source>
        <translation>The desktop portal quit while copying the screen. Please capture again.</translation>
    </message>
    <message>
        <source>デスクトップのポータルから答えがありませんでした。画面のコピーを許可するかたずねられた場合は、その問いに答えてから、もう一度キャプチャしてください。</source>
        <translation>The desktop portal did not answer. If you were asked whether to allow the copy of the screen, answer that question, then capture again.</translation>
    </message>
    <message>
        <source>デスクトップのポータルが返した画像を読み込めません。
%1</source>
        <translation>The picture the desktop portal returned cannot be read.
%1</translation>
    </message>
    <message>
        <source>デスクトップのポータルが画面のコピーに失敗しました。
(%1)</source>
        <translation>The desktop portal failed to copy the screen.
(%1)</translation>
    </message>
    <message>
        <source>デスクトップが画面のコピーを許可するかたずねています…</source>
        <translation>The desktop is asking whether to allow the copy of the screen…</translation>
    </message>
</context>
<context>
    <name>ProjectMessages</name>
    <message>
        <source>予期しないファイル形式です。</source>
        <translation>Unexpected file format.</translation>
    </message>
    <message>
        <source>ドキュメントを開くことに失敗しました。</source>
        <translation>The document could not be opened.</translation>
    </message>
    <message>
        <source>ドキュメントの保存に失敗しました。</source>
        <translation>The document could not be saved.</translation>
    </message>
</context>
<context>
    <name>ScreenCastPortal</name>
    <message>
        <source>デスクトップのポータルに画面の共有 (ScreenCast) がありません。</source>
        <translation>The desktop portal has no screen sharing (ScreenCast).</translation>
    </message>
    <message>
        <source>画面の共有は取り消されました。共有するモニターを選ぶ問いが閉じられました。</source>
        <translation>Screen sharing was cancelled. The question which monitors to share was closed.</translation>
    </message>
    <message>
        <source>デスクトップが画面の共有を許可しませんでした。</source>
        <translation>The desktop did not allow sharing the screen.</translation>
    </message>
    <message>
        <source>画面の共有を始める途中でデスクトップのポータルが終了しました。</source>
        <translation>The desktop portal ended while screen sharing was starting.</translation>
    </message>
    <message>
        <source>画面の共有について、デスクトップのポータルから答えがありませんでした。</source>
        <translation>The desktop portal gave no answer about sharing the screen.</translation>
    </message>
    <message>
        <source>画面の共有が始まりましたが、共有されたモニターがありません。</source>
        <translation>Screen sharing started, but no monitor is shared.</translation>
    </message>
    <message>
        <source>デスクトップのポータルが画面の共有を始められませんでした。
(%1)</source>
        <translation>The desktop portal could not start sharing the screen.
(%1)</translation>
    </message>
    <message>
        <source>画面の共有が開いていません。</source>
        <translation>Screen sharing is not open.</translation>
    </message>
</context>
<context>
    <name>ScreenCastStream</name>
    <message>
        <source>PipeWire との接続が切れました。</source>
        <translation>The connection to PipeWire was lost.</translation>
    </message>
    <message>
        <source>画面の共有のストリームが失敗しました。</source>
        <translation>The screen sharing stream failed.</translation>
    </message>
    <message>
        <source>画面の共有のストリームが終わりました。</source>
        <translation>The screen sharing stream ended.</translation>
    </message>
    <message>
        <source>PipeWire を使えません。</source>
        <translation>PipeWire cannot be used.</translation>
    </message>
    <message>
        <source>PipeWire に接続できません。</source>
        <translation>Cannot connect to PipeWire.</translation>
    </message>
    <message>
        <source>PipeWire のストリームを作れません。</source>
        <translation>Cannot make a PipeWire stream.</translation>
    </message>
    <message>
        <source>画面の共有のストリームに接続できません。</source>
        <translation>Cannot connect to the screen sharing stream.</translation>
    </message>
    <message>
        <source>画面の共有のストリームから画像が届きません。</source>
        <translation>No picture comes from the screen sharing stream.</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>この Wayland セッションには XWayland がありません (DISPLAY が設定されていません)。Nemor Pictra のウィンドウは XWayland の上で動きます。デスクトップの設定で XWayland を有効にしてから、もう一度起動してください。</source>
        <translation>This Wayland session has no XWayland (DISPLAY is not set). The windows of Nemor Pictra run on XWayland. Turn XWayland on in the desktop&apos;s settings, then start the program again.</translation>
    </message>
</context>
<context>
    <name>SharedExport</name>
    <message>
        <source>この形式には書き出せません。</source>
        <translation>Cannot export to this format.</translation>
    </message>
    <message>
        <source>画像のない %1 ページは動画に入っていません。</source>
        <translation>Pages without a picture are not in the movie: %1.</translation>
    </message>
    <message>
        <source>画像のない %1 ページは、画像なしで書き出しました。</source>
        <translation>Pages without a picture were exported without one: %1.</translation>
    </message>
</context>
<context>
    <name>StartupBalloon</name>
    <message>
        <source>マニュアルを作りたいプログラムを起動してください。</source>
        <translation>Start the program you want to make a guide of.</translation>
    </message>
    <message>
        <source>「ウィンドウ」ボタンを押しキャプチャするプログラムをセットします。</source>
        <translation>Press the &quot;Window&quot; button to set the program to capture.</translation>
    </message>
    <message>
        <source>この時ウィンドウの幅高さのサイズを変更できます。</source>
        <translation>You can then change the width and height of its window.</translation>
    </message>
    <message>
        <source>このフキダシを説明したい個所に移動します。</source>
        <translation>Move this balloon to the spot you want to explain.</translation>
    </message>
    <message>
        <source>このフキダシをダブルクリックすれば説明文を入力できます。</source>
        <translation>Double-click this balloon to type the explanation.</translation>
    </message>
    <message>
        <source>このフキダシを右クリックで口の向きが変わります。</source>
        <translation>Right-click this balloon to turn its tail.</translation>
    </message>
    <message>
        <source>「キャプチャ」ボタンでウィンドウとフキダシをキャプチャします。</source>
        <translation>The &quot;Capture&quot; button captures the window with the balloon.</translation>
    </message>
</context>
<context>
    <name>StepRecorder</name>
    <message>
        <source>名前のないウィンドウ</source>
        <translation>an untitled window</translation>
    </message>
    <message>
        <source>「%1」をクリック</source>
        <translation>Click “%1”</translation>
    </message>
</context>
<context>
    <name>TargetSize</name>
    <message>
        <source>幅と高さは 1 以上にしてください。</source>
        <translation>The width and height must be 1 or more.</translation>
    </message>
    <message>
        <source>幅と高さは %1 までにしてください。</source>
        <translation>The width and height must be at most %1.</translation>
    </message>
    <message>
        <source>%1 x %2 ピクセルの画像は大きすぎます。幅か高さを小さくしてください。</source>
        <translation>A picture of %1 x %2 pixels is too large. Please make the width or the height smaller.</translation>
    </message>
</context>
<context>
    <name>VideoExport</name>
    <message>
        <source>FFmpeg のライブラリ %1 を読み込めません (%2)。</source>
        <translation>The FFmpeg library %1 cannot be loaded (%2).</translation>
    </message>
    <message>
        <source>FFmpeg のライブラリ %1 に %2 がありません。</source>
        <translation>The FFmpeg library %1 has no %2.</translation>
    </message>
    <message>
        <source>動画を書き出せませんでした。</source>
        <translation>The movie could not be exported.</translation>
    </message>
    <message>
        <source>1 ページを表示する秒数は 1 以上にしてください。</source>
        <translation>The seconds a page is shown must be 1 or more.</translation>
    </message>
    <message>
        <source>動画の大きさ %1 x %2 は使えません。</source>
        <translation>A movie size of %1 x %2 cannot be used.</translation>
    </message>
    <message>
        <source>%1 のエンコーダー (%2) がこのシステムの FFmpeg にありません。</source>
        <translation>The FFmpeg of this system has no %1 encoder (%2).</translation>
    </message>
    <message>
        <source>%1 のエンコーダーが %2 x %3 の動画を作れませんでした。</source>
        <translation>The %1 encoder could not make a movie of %2 x %3.</translation>
    </message>
    <message>
        <source>画像のあるページがありません。</source>
        <translation>There is no page with a picture.</translation>
    </message>
</context>
<context>
    <name>WaylandDesktop</name>
    <message>
        <source>Wayland のデスクトップは、ほかのプログラムのウィンドウがどれでどこにあるかを教えません。ターゲットは画面の範囲で選びます。</source>
        <translation>A Wayland desktop does not tell which windows other programs have nor where they are. The target is chosen as a region of the screen.</translation>
    </message>
    <message>
        <source>このデスクトップはウィンドウの位置を教えません。</source>
        <translation>This desktop does not tell where windows are.</translation>
    </message>
    <message>
        <source>Wayland のデスクトップでは、ほかのプログラムのウィンドウの大きさを変えられません。変わるのはキャプチャする範囲の大きさだけです。</source>
        <translation>On a Wayland desktop the windows of other programs cannot be resized. Only the size of the region captured changes.</translation>
    </message>
    <message>
        <source>画像を用意できませんでした。</source>
        <translation>The picture could not be prepared.</translation>
    </message>
    <message>
        <source>画面の配置がわかりません。</source>
        <translation>The layout of the screens is not known.</translation>
    </message>
    <message>
        <source>Wayland のデスクトップでは、ほかのプログラムの上で効くショートカットをプログラムが決めることはできません。デスクトップの設定のキーボード ショートカットに「pictra --capture」を登録してください。</source>
        <translation>On a Wayland desktop a program cannot set a shortcut that works over other programs. Add “pictra --capture” as a keyboard shortcut in the desktop&apos;s settings.</translation>
    </message>
    <message>
        <source>Wayland のデスクトップは、ほかのプログラムでのクリックを知らせません。操作の記録は X11 のデスクトップでだけ使えます。</source>
        <translation>A Wayland desktop does not report clicks in other programs. Step recording works on X11 desktops only.</translation>
    </message>
    <message>
        <source>ポータルだけで画面をコピーするように選ばれています。</source>
        <translation>Copying the screen through the portal only was chosen.</translation>
    </message>
    <message>
        <source>デスクトップが画面の共有を許可するかたずねています…</source>
        <translation>The desktop is asking whether to allow sharing the screen…</translation>
    </message>
    <message>
        <source>画面の共有を使えないため、画面はスクリーンショットのポータルでコピーします。
%1</source>
        <translation>Screen sharing cannot be used, so the screen is copied through the screenshot portal.
%1</translation>
    </message>
    <message>
        <source>コンポジターが画面を直接コピーします。</source>
        <translation>The compositor copies the screen itself.</translation>
    </message>
    <message>
        <source>画面の共有は使わないように選ばれています。</source>
        <translation>Not using screen sharing was chosen.</translation>
    </message>
    <message>
        <source>画面の共有は最初のコピーのときに始めます。</source>
        <translation>Screen sharing starts at the first copy.</translation>
    </message>
    <message>
        <source>デスクトップが画面の共有を終えました。</source>
        <translation>The desktop ended screen sharing.</translation>
    </message>
    <message>
        <source>より速い方法で画面をコピーします。</source>
        <translation>The screen is copied a faster way.</translation>
    </message>
</context>
<context>
    <name>X11Desktop</name>
    <message>
        <source>この X サーバーの画面のピクセルの形式を読めません。</source>
        <translation>The pixel format of this X server&apos;s screen cannot be read.</translation>
    </message>
    <message>
        <source>X のディスプレイにつながりません。</source>
        <translation>Cannot connect to the X display.</translation>
    </message>
</context>
<context>
    <name>X11KeyGrab</name>
    <message>
        <source>キー %1 はこのキーボードにありません。</source>
        <translation>The key %1 is not on this keyboard.</translation>
    </message>
    <message>
        <source>ショートカット %1 はほかのプログラムが使っています。別のキーを設定してください。</source>
        <translation>Another program uses the shortcut %1. Choose another key.</translation>
    </message>
    <message>
        <source>ショートカット %1 を X サーバーに登録できませんでした。</source>
        <translation>The X server did not take the shortcut %1.</translation>
    </message>
</context>
<context>
    <name>X11PressWatch</name>
    <message>
        <source>この X サーバーは、ほかのプログラムでのクリックを知らせません (XInput 2.1 がありません)。</source>
        <translation>This X server does not report clicks in other programs (it has no XInput 2.1).</translation>
    </message>
    <message>
        <source>X のディスプレイにつながりません。</source>
        <translation>Cannot connect to the X display.</translation>
    </message>
    <message>
        <source>この X サーバーの画面のピクセルの形式を読めません。</source>
        <translation>The pixel format of this X server&apos;s screen cannot be read.</translation>
    </message>
</context>
</TS>
