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
</context>
<context>
    <name>GuideDocument</name>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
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
        <translation>As the &amp;Desktop Is Set</translation>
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
</TS>
