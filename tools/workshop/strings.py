#!/usr/bin/env python3
"""The level editor's and the Workshop page's texts in the ten string tables.

Appends every key below that a table lacks, just before its closing
</strings>, and leaves the keys it has alone (an edited translation stays).

    python3 tools/workshop/strings.py
"""
import os
import sys
from xml.sax.saxutils import escape

LANGS = ["English", "German", "Russian", "Chinese", "French", "Spanish", "Italian", "Portuguese", "Czech", "Ukrainian"]

# key: texts in the order of LANGS
TEXTS = {
    "Workshop": ["Workshop", "Werkstatt", "Мастерская", "工坊", "Atelier", "Taller", "Officina", "Oficina", "Dílna", "Майстерня"],
    "EditorUnsaved": ["Unsaved changes", "Nicht gespeichert", "Не сохранено", "未保存的更改", "Non enregistré", "Sin guardar",
                      "Non salvato", "Não guardado", "Neuloženo", "Не збережено"],
    "EditorFree": ["Ground", "Boden", "Земля", "空地", "Sol", "Suelo", "Terreno", "Chão", "Zem", "Земля"],
    "EditorBrick": ["Brick", "Ziegel", "Кирпич", "砖墙", "Brique", "Ladrillo", "Mattoni", "Tijolo", "Cihla", "Цегла"],
    "EditorSteel": ["Steel", "Stahl", "Сталь", "钢墙", "Acier", "Acero", "Acciaio", "Aço", "Ocel", "Сталь"],
    "EditorWoods": ["Woods", "Wald", "Лес", "树林", "Forêt", "Bosque", "Bosco", "Floresta", "Les", "Ліс"],
    "EditorWater": ["Water", "Wasser", "Вода", "水", "Eau", "Agua", "Acqua", "Água", "Voda", "Вода"],
    "EditorIce": ["Ice", "Eis", "Лёд", "冰面", "Glace", "Hielo", "Ghiaccio", "Gelo", "Led", "Лід"],
    "EditorCell": ["Cell", "Feld", "Клетка", "单格", "Case", "Celda", "Cella", "Célula", "Pole", "Клітинка"],
    "EditorBlock": ["2 × 2", "2 × 2", "2 × 2", "2 × 2", "2 × 2", "2 × 2", "2 × 2", "2 × 2", "2 × 2", "2 × 2"],
    "EditorLine": ["Line", "Linie", "Линия", "直线", "Ligne", "Línea", "Linea", "Linha", "Čára", "Лінія"],
    "EditorRectangle": ["Rectangle", "Rechteck", "Прямоуг.", "矩形", "Rectangle", "Rectángulo", "Rettangolo", "Retângulo",
                        "Obdélník", "Прямокут."],
    "EditorFill": ["Fill", "Füllen", "Заливка", "填充", "Remplir", "Rellenar", "Riempi", "Preencher", "Výplň", "Заливка"],
    "EditorMirror": ["Mirror", "Spiegeln", "Зеркало", "镜像", "Miroir", "Espejo", "Specchio", "Espelho", "Zrcadlo", "Дзеркало"],
    "EditorUndo": ["Undo", "Rückgängig", "Отменить", "撤销", "Annuler", "Deshacer", "Annulla", "Desfazer", "Vrátit", "Скасувати"],
    "EditorRedo": ["Redo", "Wiederholen", "Вернуть", "重做", "Rétablir", "Rehacer", "Ripeti", "Refazer", "Znovu", "Повернути"],
    "EditorClear": ["Clear", "Leeren", "Очистить", "清空", "Effacer", "Vaciar", "Svuota", "Limpar", "Vymazat", "Очистити"],
    "EditorBack": ["Back", "Zurück", "Назад", "返回", "Retour", "Volver", "Indietro", "Voltar", "Zpět", "Назад"],
    "EditorLeaveUnsaved": ["Leave without saving?", "Ohne Speichern verlassen?", "Выйти без сохранения?", "不保存就离开吗？",
                           "Quitter sans enregistrer ?", "¿Salir sin guardar?", "Uscire senza salvare?", "Sair sem guardar?",
                           "Odejít bez uložení?", "Вийти без збереження?"],
    "EditorFromLevel": ["From a level", "Aus einem Level", "Из уровня", "从关卡开始", "D'un niveau", "Desde un nivel",
                        "Da un livello", "De um nível", "Z úrovně", "З рівня"],
    "EditorEnemies": ["Enemies", "Gegner", "Враги", "敌人", "Ennemis", "Enemigos", "Nemici", "Inimigos", "Nepřátelé", "Вороги"],
    "EditorWorld": ["World", "Welt", "Мир", "世界", "Monde", "Mundo", "Mondo", "Mundo", "Svět", "Світ"],
    "EditorRosterLine": ["Roster", "Aufstellung", "Состав", "阵容", "Liste", "Lista", "Schieramento", "Lista", "Sestava",
                         "Склад"],
    "EditorLevel": ["Level", "Level", "Уровень", "关卡", "Niveau", "Nivel", "Livello", "Nível", "Úroveň", "Рівень"],
    "EditorShippedRoster": ["Roster {1} of world {0}", "Aufstellung {1} aus Welt {0}", "Состав {1} из мира {0}",
                            "世界 {0} 的阵容 {1}", "Liste {1} du monde {0}", "Lista {1} del mundo {0}",
                            "Schieramento {1} del mondo {0}", "Lista {1} do mundo {0}", "Sestava {1} ze světa {0}",
                            "Склад {1} зі світу {0}"],
    "EditorOwnRoster": ["Your own roster: press a tank to change it", "Eigene Aufstellung: einen Panzer drücken, um ihn zu ändern",
                        "Свой состав: нажмите на танк, чтобы сменить его", "自定义阵容：点按坦克即可更换",
                        "Votre liste : touchez un char pour le changer", "Tu lista: pulsa un tanque para cambiarlo",
                        "Il tuo schieramento: premi un carro per cambiarlo", "A sua lista: toque num tanque para o mudar",
                        "Vlastní sestava: stiskněte tank a změňte ho", "Свій склад: натисніть танк, щоб змінити"],
    "EditorDone": ["Done", "Fertig", "Готово", "完成", "Terminé", "Listo", "Fatto", "Concluído", "Hotovo", "Готово"],
    "EditorStartFrom": ["Start from it", "Damit beginnen", "Начать с него", "以此开始", "Partir de celui-ci",
                        "Empezar con él", "Parti da questo", "Começar com ele", "Začít z ní", "Почати з нього"],
    "EditorSave": ["Save", "Speichern", "Сохранить", "保存", "Enregistrer", "Guardar", "Salva", "Guardar", "Uložit",
                   "Зберегти"],
    "EditorCopyCode": ["Copy code", "Code kopieren", "Копировать код", "复制代码", "Copier le code", "Copiar código",
                       "Copia codice", "Copiar código", "Kopírovat kód", "Копіювати код"],
    "EditorPasteCode": ["Paste code", "Code einfügen", "Вставить код", "粘贴代码", "Coller un code", "Pegar código",
                        "Incolla codice", "Colar código", "Vložit kód", "Вставити код"],
    "EditorReady": ["The level is ready to play", "Das Level ist spielbereit", "Уровень готов к игре", "关卡可以开玩了",
                    "Le niveau est prêt", "El nivel está listo", "Il livello è pronto", "O nível está pronto",
                    "Úroveň je připravena", "Рівень готовий до гри"],
    "EditorSaved": ["Saved in the Workshop", "In der Werkstatt gespeichert", "Сохранено в мастерской", "已保存到工坊",
                    "Enregistré dans l'atelier", "Guardado en el taller", "Salvato nell'officina", "Guardado na oficina",
                    "Uloženo v dílně", "Збережено в майстерні"],
    "EditorSavedDraft": ["Saved as a draft: mend the problems to play it", "Als Entwurf gespeichert: erst die Fehler beheben",
                         "Сохранено как черновик: исправьте ошибки, чтобы играть", "已存为草稿：修正问题后才能游玩",
                         "Enregistré comme brouillon : corrigez les problèmes pour jouer",
                         "Guardado como borrador: corrige los problemas para jugar",
                         "Salvato come bozza: correggi i problemi per giocare",
                         "Guardado como rascunho: corrija os problemas para jogar",
                         "Uloženo jako koncept: opravte chyby a hrajte",
                         "Збережено як чернетку: виправте помилки, щоб грати"],
    "EditorNoCodeForDraft": ["A level with problems has no code yet", "Ein Level mit Fehlern hat noch keinen Code",
                             "У уровня с ошибками ещё нет кода", "有问题的关卡还没有代码",
                             "Un niveau avec des problèmes n'a pas encore de code",
                             "Un nivel con problemas aún no tiene código", "Un livello con problemi non ha ancora un codice",
                             "Um nível com problemas ainda não tem código", "Úroveň s chybami ještě nemá kód",
                             "Рівень з помилками ще не має коду"],
    "EditorCodeCopied": ["The level's code is on the clipboard", "Der Code des Levels ist in der Zwischenablage",
                         "Код уровня скопирован в буфер обмена", "关卡代码已复制到剪贴板",
                         "Le code du niveau est dans le presse-papiers", "El código del nivel está en el portapapeles",
                         "Il codice del livello è negli appunti", "O código do nível está na área de transferência",
                         "Kód úrovně je ve schránce", "Код рівня скопійовано в буфер обміну"],
    "EditorCodePasted": ["The level from the code is open", "Das Level aus dem Code ist geöffnet", "Уровень из кода открыт",
                         "已打开代码中的关卡", "Le niveau du code est ouvert", "El nivel del código está abierto",
                         "Il livello del codice è aperto", "O nível do código está aberto", "Úroveň z kódu je otevřená",
                         "Рівень із коду відкрито"],
    "EditorFileOpened": ["The level file is open", "Die Level-Datei ist geöffnet", "Файл уровня открыт", "已打开关卡文件",
                         "Le fichier du niveau est ouvert", "El archivo del nivel está abierto",
                         "Il file del livello è aperto", "O ficheiro do nível está aberto", "Soubor úrovně je otevřený",
                         "Файл рівня відкрито"],
    "EditorPlay": ["Play", "Spielen", "Играть", "开始游戏", "Jouer", "Jugar", "Gioca", "Jogar", "Hrát", "Грати"],
    "EditorNoPlayForDraft": ["Mend the problems first to play the level", "Erst die Fehler beheben, dann spielen",
                             "Сначала исправьте ошибки, чтобы сыграть", "请先修正问题再游玩",
                             "Corrigez d'abord les problèmes pour jouer", "Corrige primero los problemas para jugar",
                             "Correggi prima i problemi per giocare", "Corrija primeiro os problemas para jogar",
                             "Nejprve opravte chyby, pak hrajte", "Спершу виправте помилки, щоб грати"],
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Localisation")
    for i, lang in enumerate(LANGS):
        path = os.path.join(root, lang + ".xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        end = text.rindex("</strings>")
        add = ""
        for key, texts in TEXTS.items():
            if len(texts) != len(LANGS):
                sys.exit(f"{key}: {len(texts)} texts for {len(LANGS)} languages")
            if f'name="{key}"' in text:
                continue
            add += f'  <string name="{key}">{escape(texts[i])}</string>\n'
        if add:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text[:end] + add + text[end:])


if __name__ == "__main__":
    main()
